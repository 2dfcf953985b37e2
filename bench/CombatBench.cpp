/*
 * Times the combat code: tracing the preview arc past colliders, ten opponents broken in one
 * frame, and a prop or the bridge breaking into shards. The arc benchmarks build one world and
 * repeat the same query on it. A break uses up its target, so the break benchmarks build a new
 * world in each iteration with the timer paused, run one frame to settle it, then time the break
 * and the frame after it. The world is torn down with the timer paused again.
 */
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructibleRemote.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/Lanzador/HitFeedback.h"
#include "game/Runner/Lanzador/Projection.h"

#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// A world with a preview arc, its launch point and a field of static colliders. The pointers refer
// to objects that `world` holds, so they are good only while the scene lives.
struct ArcScene {
    World world;
    Projection* projection = nullptr;
    Transform* spawn = nullptr;
    explicit ArcScene(bool ground) {
        GameObject* go = world.CreateGameObject("Preview");
        auto* line = go->AddComponent<LineRenderer>();
        projection = go->AddComponent<Projection>();
        projection->_line = line;
        projection->CollidableLayers = LayerMask::GetMask({0});
        spawn = &world.CreateGameObject("Spawn")->transform();
        spawn->SetPosition({0, 2, 0});
        // A race-like ground with props beside it.
        if (ground) {
            GameObject* g = world.CreateGameObject("Terrain");
            // With a height of 1, a centre at y = -0.5 puts the top face at y = 0. A length of 500
            // centred at z = 250 covers z from 0 to 500.
            g->transform().SetPosition({0, -0.5f, 250});
            g->AddComponent<BoxCollider>()->size = {10, 1, 500};
        }
        for (int i = 0; i < 100; ++i) {
            GameObject* b = world.CreateGameObject("Prop");
            // Props alternate sides, 5 units apart: number 0 stands at x = -30, z = 0, number 1 at
            // x = 30, z = 5 and the last at x = 30, z = 495. The arcs stay at x = 0, so the props
            // add colliders to the world without stopping a flight.
            b->transform().SetPosition({(i % 2 ? 30.0f : -30.0f), 0.5f, 5.0f * static_cast<float>(i)});
            b->AddComponent<BoxCollider>();
        }
        // First-frame work of the new components happens here, outside the timed loops.
        world.RunFrame(0.02f);
    }
};

void BM_ArcMeetsGroundAfterAbout40Samples(benchmark::State& state) {
    ArcScene s(true);
    // Launched up at 20 units per second: back on the ground after about 4 s of flight.
    Vector3 v{0, 19.3f, 5};
    // The velocity's length is about 19.94, nearly the 20 of the other arc. At 5 units per second
    // along z, 4 s of flight end about 20 units out, well inside the 500 units of ground.
    for (auto _ : state)
        s.projection->SimulateTrajectory(nullptr, *s.spawn, v);
    // The points are those of the last simulated arc. Each run has the same input, so the count
    // stands for all of them.
    state.counters["samples"] = static_cast<double>(s.projection->points().size());
}
BENCHMARK(BM_ArcMeetsGroundAfterAbout40Samples)->Unit(benchmark::kMicrosecond);

// Without the terrain nothing lies under the arc, so no hit cuts it short and it costs more
// samples than the one above.
void BM_ArcMeetsNothing(benchmark::State& state) {
    ArcScene s(false);
    for (auto _ : state)
        s.projection->SimulateTrajectory(nullptr, *s.spawn, {0, 20, 5});
    state.counters["samples"] = static_cast<double>(s.projection->points().size());
}
BENCHMARK(BM_ArcMeetsNothing)->Unit(benchmark::kMicrosecond);

/// Ten opponents broken at once; with argument 1 the race's hit feedback is there too (each break a
/// knock-out: the copy's flash, a "KO" pop and a sound).
void BM_FrameWithTenBreaks(benchmark::State& state) {
    app::RegisterAllTypes();
    const bool feedback = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the teardown can be put inside a paused stretch. A plain local
        // would be destroyed at the end of the loop body, after the timer has been resumed.
        auto owned = std::make_unique<World>();
        World& world = *owned;
        auto broken = AssetRegistry::Current()->LoadTemplate("templates/combat/RunnerBroken.json");
        if (feedback) {
            world.AddSystem<AudioSystem>(AudioSystem::Settings{false, true});
            GameObject* f = world.CreateGameObject("HitFeedback");
            auto* hits = f->AddComponent<HitFeedback>();
            hits->_audio = f->AddComponent<AudioSource>();
            hits->_hitClip = ClipSynth::Create("hit");
            hits->_knockOutClip = ClipSynth::Create("knock-out");
            hits->_koPop = AssetRegistry::Current()->LoadTemplate("templates/effects/KoPop.json");
        }
        GameObject* ground = world.CreateGameObject("Terrain");
        ground->transform().SetPosition({0, -0.5f, 250});
        ground->AddComponent<BoxCollider>()->size = {10, 1, 500};
        std::vector<Destructible*> targets;
        for (int i = 0; i < 10; ++i) {
            GameObject* go = world.CreateGameObject("Enemy");
            // Two rows' worth of x positions from -2 to 2, with z growing by 3 for each opponent:
            // number 7 stands at x = 0, z = 41.
            go->transform().SetPosition({static_cast<float>(i % 5) - 2.0f, 0, 20.0f + 3.0f * static_cast<float>(i)});
            // Kinematic, so that gravity does not move the targets in the settling frame.
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<BoxCollider>()->size = {0.8f, 1.8f, 0.8f};
            // Only the feedback variant carries this component, so the gap between the two
            // arguments holds its cost as well as that of the effects.
            if (feedback) go->AddComponent<RizevOderer::Runner::EnemyController>();
            auto* d = go->AddComponent<Destructible>();
            d->BrokenPrefab = broken;
            targets.push_back(d);
        }
        world.RunFrame(0.02f);
        state.ResumeTiming();
        // Ten breaks, then the frame that carries their pieces' first physics step.
        for (Destructible* d : targets)
            d->Explode(d->transform().position(), 600, 4, 1, 1);
        world.RunFrame(0.02f);
        state.PauseTiming();
        // Must come before the timer resumes, or destroying the world and its pieces would count
        // as part of the break.
        owned.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithTenBreaks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The shipped crate (0), explosive system (1) or the race scene's bridge (2) breaking into shards cut
/// from its own meshes: the break itself, and the frame that carries the shards' first physics step.
void BM_ShardBreak(benchmark::State& state) {
    app::RegisterAllTypes();
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<World>();
        World& world = *owned;
        AssetRegistry* assets = AssetRegistry::Current();
        // Each case fills one of these two pointers and leaves the other null. The timed part
        // tests both, so the same code serves all three arguments.
        Destructible* target = nullptr;
        DestructibleRemote* bridge = nullptr;
        if (which < 2) {
            GameObject* ground = world.CreateGameObject("Terrain");
            ground->transform().SetPosition({0, -0.5f, 250});
            ground->AddComponent<BoxCollider>()->size = {10, 1, 500};
            GameObject* intact = Instantiate(
                assets->LoadTemplate(which == 0 ? "templates/race/Crate.json" : "templates/race/ExplosiveSystem.json"),
                {0, 0, 30}, Quaternion::Identity());
            target = intact->GetComponent<Destructible>();
        } else {
            world.AddSystem<PreferenceStore>();
            world.AddSystem<SceneManager>();
            SceneManager::LoadScene("RunnerLevelEditor");
            // The bridge is looked up only after this frame, which lets the requested scene come
            // in first.
            world.RunFrame(0.02f);
            if (GameObject* b = GameObject::Find("Bridge")) bridge = b->GetComponent<DestructibleRemote>();
        }
        world.RunFrame(0.02f);
        state.ResumeTiming();
        if (target) target->Explode(target->transform().position(), 600, 4, 1, 999);
        // The bridge breaks through its trigger handler. Calling it directly, with the bridge's
        // own collider as the one that enters, saves moving a body into it and waiting for physics
        // to report the contact.
        if (bridge) bridge->OnTriggerEnter(*bridge->GetComponent<Collider>());
        world.RunFrame(0.02f);
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShardBreak)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
