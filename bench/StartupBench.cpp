// Start-up to the first race frame: the systems as the binary sets them up, the race scene's load
// with its field, and the first frame. The sounds are made in the background meanwhile; the second
// figure is how long after the start the race music is really sounding (frames run as the game would
// run them until the device has it). The teardown is timed on its own: leaving the game after a race's
// first ten seconds.
#include "bench/BotRaceWorld.h"
#include "engine/audio/AudioSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

/// A world as the binary sets it up, with the race scene loaded and its first frame run; null (and the
/// benchmark marked failed) when the scene does not load.
std::unique_ptr<bench_support::BotRaceWorld> StartedRace(benchmark::State& state) {
    auto race = std::make_unique<bench_support::BotRaceWorld>(false);
    if (race->StartRace()) return race;
    state.SkipWithError("the race scene did not load");
    return nullptr;
}

void BM_StartupToFirstRaceFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        auto race = StartedRace(state);
        if (!race) return;
        benchmark::DoNotOptimize(race->world.objectCount());
        state.PauseTiming();
        race.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

/// True once the race music's voice is playing on the device.
bool MusicSounding(engine::World& world) {
    auto voices = world.GetSystem<engine::AudioSystem>()->voices();
    return std::any_of(voices.begin(), voices.end(),
                       [](const auto& v) { return v.clip == "race-music" && v.channel >= 0 && !v.waiting; });
}

void BM_StartupToRaceMusic(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        auto race = StartedRace(state);
        if (!race) return;
        // A frame every millisecond (a game waits for the display between frames; this keeps the
        // figure's steps small), for ten seconds at most: a music that never comes is an error.
        const auto giveUp = bench_support::Clock::now() + std::chrono::seconds(10);
        while (!MusicSounding(race->world) && bench_support::Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            race->world.RunFrame(bench_support::BotRaceWorld::k_Dt);
        }
        if (!MusicSounding(race->world)) {
            state.SkipWithError("the race music never started");
            return;
        }
        state.PauseTiming();
        race.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToRaceMusic)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExitAfterARace(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        state.PauseTiming();
        auto race = StartedRace(state);
        if (!race) return;
        race->RunRace(600);
        state.ResumeTiming();
        race.reset();
    }
}
BENCHMARK(BM_ExitAfterARace)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
