/*
 * Measures what the world itself costs, using components that do next to nothing: frames over many
 * objects, starting and finishing coroutines, and destroying a large tree. The frame and coroutine
 * benchmarks keep one world and run an untimed first frame. The tree is used up by its
 * destruction, so it is rebuilt with the timer paused.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The smallest useful update: it really moves its transform, so the frame cost includes one local
// position write per object.
class Spinner : public Component {
  public:
    void Update() override { transform().SetLocalPosition(transform().localPosition() + Vector3(0, 0, 0.01f)); }
};

/// A component with no per-frame work, like most renderers, colliders and markers in a scene.
class Idle : public Component {};

class RoutineHost : public Component {
  public:
    // Suspends once and then ends, so a single frame after the start is enough to finish it.
    Routine Short() { co_await NextFrame{}; }
};

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateGameObject("o")->AddComponent<Spinner>();
    world.RunFrame(1.0f / 60.0f);
    for (auto _ : state)
        world.RunFrame(1.0f / 60.0f);
    state.SetLabel("per frame");
}
BENCHMARK(BM_FrameWith1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

// The common case: most components do no per-frame work; a frame should not visit them.
void BM_FrameWith1000ObjectsOneUpdatingComponentInFour(benchmark::State& state) {
    World world;
    // 4,000 components, of which 1,000 update. The updating work equals that of the benchmark
    // above, so the difference between the two figures is the price of the 3,000 idle ones.
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateGameObject("o");
        go->AddComponent<Idle>();
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
        go->AddComponent<Idle>();
    }
    world.RunFrame(1.0f / 60.0f);
    for (auto _ : state)
        world.RunFrame(1.0f / 60.0f);
    state.SetLabel("per frame");
}
BENCHMARK(BM_FrameWith1000ObjectsOneUpdatingComponentInFour)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinish10000Routines(benchmark::State& state) {
    World world;
    RoutineHost* host = world.CreateGameObject("host")->AddComponent<RoutineHost>();
    world.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            host->StartCoroutine(host->Short());
        // Finishes the whole batch inside the iteration, so routines do not pile up from one
        // iteration to the next.
        world.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_StartAndFinish10000Routines)->Unit(benchmark::kMillisecond);

void BM_DestroyATreeOf20000Objects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        GameObject* root = world.CreateGameObject("root");
        // A flat tree: all leaves hang directly under the root, which tests a very wide list of
        // children and not depth.
        for (int i = 0; i < 20000; ++i)
            world.CreateGameObject("leaf")->transform().SetParent(&root->transform(), false);
        state.ResumeTiming();
        world.DestroyImmediate(root);
    }
}
BENCHMARK(BM_DestroyATreeOf20000Objects)->Unit(benchmark::kMillisecond);

} // namespace
