#include "Runner/Lanzador/Projection.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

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
            g->transform().SetPosition({0, -0.5f, 250});
            g->AddComponent<BoxCollider>()->size = {10, 1, 500};
        }
        for (int i = 0; i < 100; ++i) {
            GameObject* b = world.CreateGameObject("Prop");
            b->transform().SetPosition({(i % 2 ? 30.0f : -30.0f), 0.5f, 5.0f * static_cast<float>(i)});
            b->AddComponent<BoxCollider>();
        }
        world.RunFrame(0.02f);
    }
};

void BM_ArcMeetsGroundAfterAbout40Samples(benchmark::State& state) {
    ArcScene s(true);
    // Launched up at 20 units per second: back on the ground after about 4 s of flight.
    Vector3 v{0, 19.3f, 5};
    for (auto _ : state) s.projection->SimulateTrajectory(nullptr, *s.spawn, v);
    state.counters["samples"] = static_cast<double>(s.projection->points().size());
}
BENCHMARK(BM_ArcMeetsGroundAfterAbout40Samples)->Unit(benchmark::kMicrosecond);

void BM_ArcMeetsNothing(benchmark::State& state) {
    ArcScene s(false);
    for (auto _ : state) s.projection->SimulateTrajectory(nullptr, *s.spawn, {0, 20, 5});
    state.counters["samples"] = static_cast<double>(s.projection->points().size());
}
BENCHMARK(BM_ArcMeetsNothing)->Unit(benchmark::kMicrosecond);

} // namespace
