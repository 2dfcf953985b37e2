// Start-up to the first race frame: the systems as the binary sets them up, the race scene's load
// with its field, and the first frame.
#include "bench/BotRaceWorld.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StartupToFirstRaceFrame(benchmark::State& state) {
    app::RegisterAllTypes();
    for (auto _ : state) {
        bench_support::BotRaceWorld race(false);
        if (!race.StartRace()) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        benchmark::DoNotOptimize(race.world.objectCount());
    }
}
BENCHMARK(BM_StartupToFirstRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
