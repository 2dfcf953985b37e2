// A whole bot race of a level whose 150 speed gates and 150 coins all stand on one spot, against the same
// objects spread 1.5 apart down the track (tests/data/levels). Stacked level objects must not pair with
// one another, so the stacked race may cost at most three times the spread one.
#include "bench/BotRaceWorld.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelRace.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int k_MaxFrames = 6000;

/// Races the level in `file` as `--level` does, to its results; false when it cannot be set up.
bool RaceLevel(const std::string& file, benchmark::State& state) {
    bench_support::BotRaceWorld race(false, true);
    auto* assets = race.world.GetSystem<engine::AssetRegistry>();
    auto level = assets ? assets->LoadFromFile<RizevOderer::Runner::LevelDefinition>(file) : nullptr;
    if (!level) return false;
    std::string error;
    auto managers = RizevOderer::Runner::LevelRace::RaceManagerTemplates(error);
    if (managers.empty()) return false;
    auto levelRace = RizevOderer::Runner::LevelRace::Start(engine::SceneManager::CreateScene("LevelRun"), level,
                                                           std::move(managers));
    // Until the race manager of the level is up.
    for (int i = 0; i < 10 && !RizevOderer::Runner::GameManager::Instance(); ++i)
        race.world.RunFrame(bench_support::BotRaceWorld::k_Dt);
    if (!RizevOderer::Runner::GameManager::Instance()) return false;
    std::vector<double> frames;
    for (auto _ : state)
        frames = race.RunRace(k_MaxFrames);
    double total = 0;
    for (double ms : frames)
        total += ms;
    auto [median, p99] = bench_support::MedianP99(frames);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["race_ms"] = total;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["finished"] = race.ResultsUp() ? 1 : 0;
    return true;
}

void BM_SpreadLevelRace(benchmark::State& state) {
    if (!RaceLevel(BOOMRUSH_BENCH_LEVELS "/SpreadPickups.json", state)) state.SkipWithError("the level did not start");
}

void BM_StackedLevelRace(benchmark::State& state) {
    if (!RaceLevel(BOOMRUSH_BENCH_LEVELS "/StackedPickups.json", state)) state.SkipWithError("the level did not start");
}

BENCHMARK(BM_SpreadLevelRace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StackedLevelRace)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
