// The whole race scene, headless and without rendering: loading "RunnerLevelEditor" and stepping it at
// 60 frames per second from the start until the results table is up. Reports the median and the
// worst frame of the race (the first frame, which builds the field, is counted apart).
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Runner/GameManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_FullRaceFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    engine::Log::SetEcho(false);
    std::vector<double> frames;
    double load = 0.0;
    for (auto _ : state) {
        engine::World world;
        world.random().InitState(1);
        world.AddSystem<engine::AssetRegistry>();
        world.AddSystem<engine::PreferenceStore>();
        world.AddSystem<engine::SceneManager>();
        auto t0 = Clock::now();
        engine::SceneManager::LoadSceneNow("RunnerLevelEditor");
        world.RunFrame(1.0f / 60.0f);
        load = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        for (int f = 0; f < 60 * 90; ++f) {
            auto a = Clock::now();
            world.RunFrame(1.0f / 60.0f);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
            auto* gm = RizevOderer::Runner::GameManager::Instance();
            if (!gm || gm->ResultsShown()) break;
        }
    }
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["load_ms"] = load;
}
BENCHMARK(BM_FullRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
