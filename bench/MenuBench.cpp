// The main menu scene, headless and without rendering: a returning player's menu (so it stays),
// stepped at 60 frames per second for two simulated minutes of runners, barrels, clouds and poses.
// Reports the median, p99 and worst frame, and the objects alive at the end.
#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_MenuFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    engine::Log::SetEcho(false);
    std::vector<double> frames;
    size_t objects = 0;
    for (auto _ : state) {
        engine::World world;
        world.random().InitState(1);
        world.AddSystem<engine::AssetRegistry>();
        world.AddSystem<engine::PreferenceStore>().SetInt("Level", 4);
        world.AddSystem<engine::SceneManager>();
        world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
        engine::SceneManager::LoadSceneNow("MainMenu");
        world.RunFrame(1.0f / 60.0f);
        for (int f = 0; f < 60 * 120; ++f) {
            auto a = Clock::now();
            world.RunFrame(1.0f / 60.0f);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
        objects = world.objectCount();
    }
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
