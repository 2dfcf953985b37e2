// How physics alone grows with the field: 29, 290 and 2,900 kinematic capsules the size of a runner, on a
// starting grid, each moved forward at its own race speed every step, and nothing else. Once through Bullet
// by itself and once through the engine's physics world. The field benchmark's per-opponent growth can be no
// better than what these show for the part of its frame they stand for.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "bench/BotRaceWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr float k_Step = 1.0f / 60.0f;
// Ten simulated seconds at 60 steps a second. Both benchmarks run one frame more than this and
// leave the first out of the figures.
constexpr int k_Frames = 600;
constexpr float k_Radius = 0.4f;
constexpr float k_Height = 1.8f;

/// The race's spread of speeds (7.5 to 11.5 units a second) and a grid of ten abreast, 1.6 apart, rows 2 apart.
float SpeedOf(int i) { return 7.5f + 4.0f * static_cast<float>((i * 37) % 100) / 100.0f; }
float GridX(int i) { return -7.2f + 1.6f * static_cast<float>(i % 10); }
// Integer division gives the row: runner 37 is in row 3, column 7, so it starts at x = 4.0, z =
// 6.0.
float GridZ(int i) { return 2.0f * static_cast<float>(i / 10); }

void Report(benchmark::State& state, int bodies, std::vector<double>& frames) {
    auto [median, p99] = bench_support::MedianP99(frames);
    state.counters["bodies"] = bodies;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["us_per_body"] = median * 1000.0 / bodies;
}

/// What the engine's filter does for solid pairs: one side must be dynamic.
struct SolidPairFilter : btOverlapFilterCallback {
    // The casts hold because everything put in this world is a collision object. With a static
    // ground and kinematic runners every pair is refused, so no contacts are worked out and what
    // remains is the cost of moving bodies and keeping their bounds up to date.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

void BM_BulletKinematicField(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        // The Bullet world does not own the parts it is given. Locals are destroyed in reverse
        // order, so configuration, dispatcher, broadphase, filter and solver must all be declared
        // before it to outlive it.
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        SolidPairFilter filter;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.getSolverInfo().m_numIterations = 6;
        // Bounds are now refreshed for active bodies only. The unmoving ground is spared the work,
        // while the runners depend on being kept active below.
        world.setForceUpdateAllAabbs(false);
        // Bullet takes half extents, so this is a 10 x 1 x 1000 box, the same size as the ground
        // of the engine case.
        btBoxShape groundShape(btVector3(5, 0.5f, 500));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 450));
        btRigidBody ground(groundInfo);
        world.addRigidBody(&ground);
        // Bullet's capsule height leaves out the two round ends: 1.8 - 2 * 0.4 = 1.0 between the
        // sphere centres gives 1.8 in all.
        btCapsuleShape capsule(k_Radius, k_Height - 2 * k_Radius);
        std::vector<std::unique_ptr<btRigidBody>> runners;
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsule);
            info.m_startWorldTransform.setOrigin(btVector3(GridX(i), k_Height / 2, GridZ(i)));
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A runner that fell asleep would no longer have its bounds updated, and the benchmark
            // would time less work than the field asks for.
            body->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            runners.push_back(std::move(body));
        }
        for (int f = 0; f <= k_Frames; ++f) {
            auto start = bench_support::Clock::now();
            for (int i = 0; i < n; ++i) {
                btTransform pose = runners[static_cast<size_t>(i)]->getWorldTransform();
                // The speed depends on the index alone, so it is the same in every frame and in
                // both benchmarks. Runner 37 has 37 * 37 % 100 = 69, hence 10.26 units a second,
                // or 0.171 a step.
                pose.getOrigin() += btVector3(0, 0, SpeedOf(i) * k_Step);
                runners[static_cast<size_t>(i)]->setWorldTransform(pose);
            }
            // Zero substeps makes Bullet advance once by exactly the time given, with no
            // accumulator that could skip or double a step.
            world.stepSimulation(k_Step, 0, k_Step);
            if (f > 0) frames.push_back(bench_support::Ms(bench_support::Clock::now() - start));
        }
        // The bodies are declared after the world and so are destroyed before it; they are taken
        // out first, or the world would be left with pointers to dead bodies.
        for (auto& body : runners)
            world.removeRigidBody(body.get());
        world.removeRigidBody(&ground);
    }
    Report(state, n, frames);
}
BENCHMARK(BM_BulletKinematicField)->Arg(29)->Arg(290)->Arg(2900)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineKinematicField(benchmark::State& state) {
    using namespace engine;
    Log::SetEcho(false);
    int n = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        World world;
        // One step a frame, as the Bullet-only case does.
        world.SetFixedDeltaTime(k_Step);
        PhysicsWorld::Of(world);
        GameObject* ground = world.CreateGameObject("Terrain");
        ground->transform().SetPosition({0, -0.5f, 450});
        ground->AddComponent<BoxCollider>()->size = {10, 1, 1000};
        std::vector<Transform*> runners;
        for (int i = 0; i < n; ++i) {
            GameObject* runner = world.CreateGameObject("Enemy");
            // The object sits at ground level and its capsule is centred 0.9 higher, which matches
            // the Bullet case, where the body's own origin is at 0.9.
            runner->transform().SetPosition({GridX(i), 0, GridZ(i)});
            auto* rb = runner->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
            auto* capsule = runner->AddComponent<CapsuleCollider>();
            capsule->center = {0, k_Height / 2, 0};
            capsule->radius = k_Radius;
            capsule->height = k_Height;
            runners.push_back(&runner->transform());
        }
        for (int f = 0; f <= k_Frames; ++f) {
            // The timed span matches the Bullet case, moves plus one step, but RunFrame also does
            // the rest of the world's frame, so the gap between the two is the engine's own share.
            auto start = bench_support::Clock::now();
            for (int i = 0; i < n; ++i) {
                Transform& t = *runners[static_cast<size_t>(i)];
                t.SetPosition(t.position() + Vector3{0, 0, SpeedOf(i) * k_Step});
            }
            world.RunFrame(k_Step);
            if (f > 0) frames.push_back(bench_support::Ms(bench_support::Clock::now() - start));
        }
    }
    Report(state, n, frames);
}
BENCHMARK(BM_EngineKinematicField)->Arg(29)->Arg(290)->Arg(2900)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
