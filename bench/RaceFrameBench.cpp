// Per-frame cost of a whole bot race from the start to the results table, headless without
// rendering and with every frame drawn off-screen at 540 x 960; and of the same race without the bot
// (nobody shoots, nothing breaks), next to it.
#include "bench/BotRaceWorld.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

void RunBotRace(benchmark::State& state, bool render, bool bot = true) {
    std::vector<double> frames;
    int shots = 0;
    for (auto _ : state) {
        bench_support::BotRaceWorld race(render, bot);
        if (render && !race.rendering) {
            state.SkipWithError("no off-screen GL context");
            return;
        }
        if (!race.StartRace()) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        auto ms = race.RunRace(60 * 150);
        frames.insert(frames.end(), ms.begin(), ms.end());
        if (auto* bot = race.world.GetSystem<app::Bot>()) shots += bot->shots();
    }
    double count = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    auto [median, p99] = bench_support::MedianP99(frames);
    state.counters["frames"] = count;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["shots"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BotRaceFrame(benchmark::State& state) { RunBotRace(state, false); }
void BM_BotRaceFrameRendered(benchmark::State& state) { RunBotRace(state, true); }
void BM_RaceFrameNoBot(benchmark::State& state) { RunBotRace(state, false, false); }

BENCHMARK(BM_BotRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BotRaceFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RaceFrameNoBot)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
