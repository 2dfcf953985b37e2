// How the per-frame cost of a race grows with the field: 29, 290 and 2,900 opponents over the race's
// first ten seconds (the benchmark-only field size; the game keeps its own rules). Without the bot, so
// that the figure is the field's and not how many of it the bot's shots happen to break.
#include "bench/BotRaceWorld.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FieldScaling(benchmark::State& state) {
    int opponents = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        bench_support::BotRaceWorld race(false, false);
        if (!race.StartRace(opponents)) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        auto ms = race.RunRace(600);
        frames.insert(frames.end(), ms.begin(), ms.end());
    }
    auto [median, p99] = bench_support::MedianP99(frames);
    state.counters["opponents"] = opponents;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["us_per_opponent"] = median * 1000.0 / opponents;
}
BENCHMARK(BM_FieldScaling)->Arg(29)->Arg(290)->Arg(2900)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
