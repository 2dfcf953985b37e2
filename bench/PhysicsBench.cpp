// A race-like physics scene: a 10 x 1 x 500 ground, 100 static boxes, 30 kinematic capsule runners moved
// every step, 20 dynamic debris bodies and a few trigger gates; and the cannon preview's batch of 501
// sphere queries of radius 0.5 along a parabola.
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

/// Stands for the app's other systems, which come before physics in the world's list.
class OtherSystem : public EngineSystem {};
// The parameter N is not used inside; it makes each instantiation a type of its own, so the scene
// can add six systems that differ by type.
template <int N> class Other : public OtherSystem {};

// Scene shared by the step and the query benchmarks. The two vectors hold plain pointers to
// components of objects in world, so they stay valid only while those objects exist; nothing here
// destroys them.
struct RaceScene {
    World world;
    std::vector<Transform*> runners;
    std::vector<Rigidbody*> debris;

    RaceScene() {
        Log::SetEcho(false);
        world.AddSystem<Other<1>>();
        world.AddSystem<Other<2>>();
        world.AddSystem<Other<3>>();
        world.AddSystem<Other<4>>();
        world.AddSystem<Other<5>>();
        world.AddSystem<Other<6>>();
        GameObject* ground = world.CreateGameObject("Terrain");
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, and its 500 length
        // runs from z = 0 to 500.
        ground->transform().SetPosition({0, -0.5f, 250});
        ground->AddComponent<BoxCollider>()->size = {10, 1, 500};
        for (int i = 0; i < 100; ++i) {
            GameObject* box = world.CreateGameObject("Crate");
            box->transform().SetPosition({-4.0f + static_cast<float>(i % 9), 0.5f, 5.0f * static_cast<float>(i)});
            box->AddComponent<BoxCollider>();
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* gate = world.CreateGameObject("Gate");
            gate->transform().SetPosition({0, 1, 100.0f * static_cast<float>(i + 1)});
            auto* box = gate->AddComponent<BoxCollider>();
            box->size = {10, 2, 0.5f};
            box->isTrigger = true;
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* runner = world.CreateGameObject("Runner");
            // Thirty runners stand 0.3 apart from x = -4.5 to 4.2, staggered over six rows from z
            // = 100 to 110. Runner 7, for example, starts at x = -2.4, z = 102.
            runner->transform().SetPosition(
                {-4.5f + 0.3f * static_cast<float>(i), 0, 100.0f + 2.0f * static_cast<float>(i % 6)});
            auto* capsule = runner->AddComponent<CapsuleCollider>();
            capsule->center = {0, 1, 0};
            capsule->radius = 0.4f;
            auto* rb = runner->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
            runners.push_back(&runner->transform());
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* piece = world.CreateGameObject("Debris");
            piece->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
            debris.push_back(piece->AddComponent<Rigidbody>());
        }
        // The pieces were created without a position, so this gives them their first one. The
        // frame after it keeps the first update of the new scene out of the timed loops.
        DropDebris();
        world.RunFrame(0.02f);
    }

    // Puts the debris back to the same start every time: x from -3 to 2.7, four heights from 1.0
    // to 2.2, all at z = 60. Piece 5 goes to x = -1.5, y = 1.4, with Euler angles of 50 and 25
    // degrees about X and Z. Velocities are cleared as well, or a piece dropped again would carry
    // on with the speed of its last fall.
    void DropDebris() {
        for (size_t i = 0; i < debris.size(); ++i) {
            float k = static_cast<float>(i);
            debris[i]->transform().SetPositionAndRotation(
                {-3.0f + 0.3f * k, 1.0f + 0.4f * static_cast<float>(i % 4), 60},
                Quaternion::Euler(10.0f * k, 0, 5.0f * k));
            debris[i]->SetVelocity({0, 0, 0});
            debris[i]->SetAngularVelocity({0, 0, 0});
        }
    }

    void MoveRunners() {
        for (Transform* t : runners) {
            Vector3 p = t->position();
            // Runners lap the track beyond the debris field, as the field ahead of the player does.
            p.z = p.z > 500.0f ? 100.0f : p.z + 0.2f;
            t->SetPosition(p);
        }
    }
};

// Arg 0: the debris is left to come to rest (and sleep); arg 1: it is dropped again every 100 steps, so it
// is always falling, landing or settling.
void BM_RaceStep(benchmark::State& state) {
    RaceScene scene;
    bool keepAwake = state.range(0) != 0;
    long long step = 0;
    for (auto _ : state) {
        // Step 0 passes the test too, so with arg 1 the first timed step starts from a fresh drop.
        if (keepAwake && step % 100 == 0) scene.DropDebris();
        scene.MoveRunners();
        scene.world.RunFrame(0.02f);
        ++step;
    }
    // Both counters are read once after the loop, so they describe the state after the last step
    // and are not averages over the run.
    state.counters["objects"] = PhysicsWorld::Of(scene.world).objectCount();
    state.counters["manifolds"] = PhysicsWorld::Of(scene.world).manifoldCount();
}
BENCHMARK(BM_RaceStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Samples a throw at 501 times, t = 0 to 10 in steps of 0.02. At t = 1 the point is (0.5, 4.595,
// 25). The arc falls below y = 0, the top of the ground, at about t = 1.8, so the larger part of
// the batch queries space far under the scene.
std::vector<Vector3> Parabola() {
    std::vector<Vector3> points;
    Vector3 start{0, 1.5f, 10}, velocity{0.5f, 8, 15};
    for (int i = 0; i <= 500; ++i) {
        float t = 0.02f * static_cast<float>(i);
        points.push_back(start + velocity * t + Vector3{0, -9.81f, 0} * (0.5f * t * t));
    }
    return points;
}

void BM_OverlapSphereParabola(benchmark::State& state) {
    RaceScene scene;
    std::vector<Vector3> points = Parabola();
    size_t hits = 0;
    for (auto _ : state) {
        // Reset for each batch, so the counter reports the hits of one pass over the parabola,
        // however many iterations are run.
        hits = 0;
        for (const Vector3& p : points)
            hits += Physics::OverlapSphere(p, 0.5f).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["queries"] = static_cast<double>(points.size());
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_OverlapSphereParabola)->Unit(benchmark::kMicrosecond);

// The same batch as above, but one results vector, declared outside the loop, is handed to every
// query, so its storage can be kept from one query to the next. The difference between the two
// timings shows what returning a new container each time costs.
void BM_OverlapSphereParabolaReused(benchmark::State& state) {
    RaceScene scene;
    std::vector<Vector3> points = Parabola();
    std::vector<Collider*> results;
    for (auto _ : state) {
        size_t hits = 0;
        for (const Vector3& p : points)
            hits += static_cast<size_t>(Physics::OverlapSphereNonAlloc(p, 0.5f, results));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OverlapSphereParabolaReused)->Unit(benchmark::kMicrosecond);

} // namespace
