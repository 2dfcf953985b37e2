// Start-up to the first race frame: the systems as the binary sets them up, the race scene's load
// with its field, and the first frame. The teardown is timed on its own: leaving the game after a
// race's first ten seconds.
#include "bench/BotRaceWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_StartupToFirstRaceFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        auto race = std::make_unique<bench_support::BotRaceWorld>(false);
        if (!race->StartRace()) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        benchmark::DoNotOptimize(race->world.objectCount());
        state.PauseTiming();
        race.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExitAfterARace(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        state.PauseTiming();
        auto race = std::make_unique<bench_support::BotRaceWorld>(false);
        if (!race->StartRace()) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        race->RunRace(600);
        state.ResumeTiming();
        race.reset();
    }
}
BENCHMARK(BM_ExitAfterARace)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
