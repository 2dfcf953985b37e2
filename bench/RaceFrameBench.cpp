// Per-frame cost of a whole bot race from the start to the results table, headless without
// rendering and with every frame drawn off-screen at 540 x 960; and of the same race without the bot
// (nobody shoots, nothing breaks), next to it; and the bot's own share of a frame, in a field of 29 and
// of 2,900 (a bot that searched the world would grow with it).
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

/// The binary's bot, its end of frame timed.
class TimedBot : public app::Bot {
  public:
    void EndFrame(engine::World& world) override {
        auto a = bench_support::Clock::now();
        Bot::EndFrame(world);
        us.push_back(bench_support::Ms(bench_support::Clock::now() - a) * 1000.0);
    }
    std::vector<double> us;
};

void BM_BotOwnFrame(benchmark::State& state) {
    int opponents = static_cast<int>(state.range(0));
    std::vector<double> us;
    for (auto _ : state) {
        // Without the binary's bot, then this one where the binary adds it: last, after the UI.
        bench_support::BotRaceWorld race(false, false);
        auto& bot = race.world.AddSystem<TimedBot>();
        bool sceneField = opponents == 29;
        if (!race.StartRace(sceneField ? -1 : opponents)) {
            state.SkipWithError("the race scene did not load");
            return;
        }
        // The whole race with the scene's field; the first ten seconds of a big one.
        race.RunRace(sceneField ? 60 * 150 : 600);
        us.insert(us.end(), bot.us.begin(), bot.us.end());
    }
    double sum = 0.0;
    for (double u : us)
        sum += u;
    auto [median, p99] = bench_support::MedianP99(us);
    state.counters["opponents"] = opponents;
    state.counters["bot_median_us"] = median;
    state.counters["bot_p99_us"] = p99;
    state.counters["bot_mean_us"] = us.empty() ? 0.0 : sum / static_cast<double>(us.size());
}

void BM_BotRaceFrame(benchmark::State& state) { RunBotRace(state, false); }
void BM_BotRaceFrameRendered(benchmark::State& state) { RunBotRace(state, true); }
void BM_RaceFrameNoBot(benchmark::State& state) { RunBotRace(state, false, false); }

BENCHMARK(BM_BotRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BotRaceFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RaceFrameNoBot)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BotOwnFrame)->Arg(29)->Arg(2900)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
