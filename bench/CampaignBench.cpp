// A frame of a campaign level built from its definition (the boot scene's flow, screens and services
// beside it, the HUD and inventory counting) against a frame of the hand-built race scene, both with the
// game's field of opponents, nobody touching the screen and nothing drawn. Goal: at most 10 % more.
#include "bench/BotRaceWorld.h"
#include "game/Shared/SequenceManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int k_WarmUp = 60;
constexpr int k_Frames = 600;

void RunFrames(bench_support::BotRaceWorld& race, benchmark::State& state) {
    for (int i = 0; i < k_WarmUp; ++i)
        race.world.RunFrame(bench_support::BotRaceWorld::k_Dt);
    for (auto _ : state)
        race.world.RunFrame(bench_support::BotRaceWorld::k_Dt);
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    state.counters["opponents"] = gm ? static_cast<double>(gm->listEnemiesInformation.size()) : 0.0;
    state.counters["objects"] = static_cast<double>(race.world.objectCount());
}

void BM_RaceSceneFrame(benchmark::State& state) {
    bench_support::BotRaceWorld race(false, false);
    if (!race.StartRace()) {
        state.SkipWithError("the race scene did not load");
        return;
    }
    RunFrames(race, state);
}

/// Steps until the campaign stands in `role`; false after `maxFrames`.
bool RunUntil(bench_support::BotRaceWorld& race, RizevOderer::Gameplay::SequenceManager& sequence,
              const std::string& role, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && sequence.FlowStateName() != role; ++i)
        race.world.RunFrame(bench_support::BotRaceWorld::k_Dt);
    return sequence.FlowStateName() == role;
}

void BM_CampaignLevelFrame(benchmark::State& state) {
    bench_support::BotRaceWorld race(false, false);
    app::GameSystems::LoadScene("Boot");
    race.world.RunFrame(bench_support::BotRaceWorld::k_Dt);
    auto* sequence = RizevOderer::Gameplay::SequenceManager::Registered();
    if (!sequence || !RunUntil(race, *sequence, "MainMenu")) {
        state.SkipWithError("the boot scene did not reach its main menu");
        return;
    }
    sequence->m_ContinueEvent->Raise();
    if (!RunUntil(race, *sequence, "LevelSelect")) {
        state.SkipWithError("no level select");
        return;
    }
    sequence->SetStartingLevel(0);
    sequence->m_ContinueEvent->Raise();
    if (!RunUntil(race, *sequence, "Gameplay 0")) {
        state.SkipWithError("the first level did not start");
        return;
    }
    RunFrames(race, state);
}

BENCHMARK(BM_RaceSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(k_Frames);
BENCHMARK(BM_CampaignLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(k_Frames);

} // namespace
