/*
 * Measures the processor's share of showing characters and effects: animation, particle
 * simulation, filling the render queue and building the figure's mesh. The crowd benchmark runs
 * whole frames and then has each renderer submit itself to a queue, with no camera or GPU
 * involved. The animator benchmarks skip the world's frame and call Evaluate directly, so that
 * their figures hold nothing but animation.
 */
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

/// The runners' controller, as the game's content has it.
std::shared_ptr<AnimatorController> RunnerController(World& world) {
    // Types are registered before anything is loaded. The function also adds an AssetRegistry to
    // the world it is given, so call it once for each new world.
    app::RegisterAllTypes();
    return world.AddSystem<AssetRegistry>().Load<AnimatorController>("animators/runner.json");
}

constexpr float k_Dt = 1.0f / 60.0f;

/// A race-sized crowd: 30 running figures, 200 static props and 500 live particles, all CPU-side
/// (animation, simulation and filling the render queue; no GPU).
struct Crowd {
    World world;
    // Not owned: the components belong to objects in `world`. The list gives Frame its order of
    // submission.
    std::vector<Renderer*> renderers;
    RenderQueue queue;

    Crowd() {
        auto controller = RunnerController(world);
        auto body = std::make_shared<Material>(Color::Hex(0xE53935));
        auto accent = std::make_shared<Material>(Color::Hex(0x333333));
        for (int i = 0; i < 30; ++i) {
            GameObject* go = world.CreateGameObject("Runner");
            // Six columns and five rows, 2 units apart: number 13 stands at x = -2, z = 4.
            go->transform().SetPosition({static_cast<float>(i % 6) - 3.0f, 0, static_cast<float>(i / 6) * 2.0f});
            auto* a = go->AddComponent<Animator>();
            a->SetController(controller);
            // Speeds run from 6 to 12, so the figures do not all feed the controller the same
            // value. Number 13 gets 12.
            a->SetFloat("Speed", 6.0f + static_cast<float>(i % 7));
            // Numbers 0, 5, 10 and so on, six of the thirty, also have this flag set.
            if (i % 5 == 0) a->SetBool("Herido", true);
            auto* smr = go->AddComponent<SkinnedMeshRenderer>();
            smr->SetSharedMaterials({body, accent});
            renderers.push_back(smr);
        }
        // One mesh and one material are shared by all 200 props, so set-up stays small and the
        // props differ only in their transforms.
        auto box = ProceduralMeshes::Box({1, 1, 1});
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateGameObject("Prop");
            go->transform().SetPosition({static_cast<float>(i % 10) - 5.0f, 0.5f, static_cast<float>(i) * 2.5f});
            go->AddComponent<MeshFilter>()->SetMesh(box);
            auto* mr = go->AddComponent<MeshRenderer>();
            mr->SetSharedMaterial(body);
            renderers.push_back(mr);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* go = world.CreateGameObject("Effect");
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->simulationSpace = ParticleSimulationSpace::World;
            // A fixed lifetime of 1 s at 100 particles per second keeps about 100 alive per
            // system, 500 over the five.
            ps->startLifetime = {1.0f, 1.0f};
            ps->rateOverTime = 100.0f;
            ps->gravityModifier = 0.5f;
            ps->colorOverLifetime = {{0, Color::White()}, {1, Color(1, 0.5f, 0, 0)}};
            renderers.push_back(ps);
        }
        // 90 frames are 1.5 s, longer than a particle's life, so by then as many die as are born
        // and the timed frames carry a steady load.
        for (int i = 0; i < 90; ++i)
            world.RunFrame(k_Dt); // particle counts reach their steady 500
    }

    // The world steps first, so that the renderers submit this frame's state. The queue has to be
    // emptied in between, or it would grow with each frame and the figure with it.
    void Frame() {
        world.RunFrame(k_Dt);
        queue.Clear();
        for (Renderer* r : renderers)
            r->Submit(queue);
    }
};

void BM_SubmitCrowdFrame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        crowd.Frame();
        benchmark::DoNotOptimize(crowd.queue.meshes().data());
    }
    // Read from the queue as the last frame left it.
    state.counters["draws"] = static_cast<double>(crowd.queue.meshes().size());
    state.counters["particles"] = static_cast<double>(crowd.queue.particles().size());
    state.SetLabel("30 figures, 200 props, 500 particles per frame");
}
BENCHMARK(BM_SubmitCrowdFrame)->Unit(benchmark::kMicrosecond);

/// Running figures evaluated a frame; `drawn` ones are also posed, as a camera that sees them asks.
void EvaluateAnimators(benchmark::State& state, int count, bool drawn) {
    World world;
    auto controller = RunnerController(world);
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto* a = world.CreateGameObject("Runner")->AddComponent<Animator>();
        a->SetController(controller);
        // All figures get the same speed here, so the cost per animator is uniform and scales with
        // the count alone.
        a->SetFloat("Speed", 9.0f);
        animators.push_back(a);
    }
    for (auto _ : state)
        for (Animator* a : animators) {
            a->Evaluate(k_Dt);
            // Asking for the pose is what makes the animator compute it. The undrawn case must
            // therefore not touch it, even just to keep a result alive.
            if (drawn) benchmark::DoNotOptimize(a->pose().rotations.data());
        }
    // Counted per animator, so that fields of 30 and 2,900 can be compared as a rate.
    state.SetItemsProcessed(state.iterations() * count);
}
void BM_Evaluate30Animators(benchmark::State& state) { EvaluateAnimators(state, 30, true); }
BENCHMARK(BM_Evaluate30Animators)->Unit(benchmark::kMicrosecond);
/// Figures no camera draws, as most of a big field is: the state machine without the pose.
void BM_EvaluateUnseenAnimators(benchmark::State& state) {
    EvaluateAnimators(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_EvaluateUnseenAnimators)->Arg(30)->Arg(2900)->Unit(benchmark::kMicrosecond);

void BM_BuildRunnerMesh(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(HumanoidFigure::BuildMesh());
}
BENCHMARK(BM_BuildRunnerMesh)->Unit(benchmark::kMicrosecond);

} // namespace
