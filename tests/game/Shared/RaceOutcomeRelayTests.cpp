#include "game/Core/EventSystem/GameEvent.h"
#include "game/Shared/RaceOutcomeRelay.h"
#include "tests/game/Runner/RaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using RizevOderer::Gameplay::RaceOutcomeRelay;

namespace {

/// Counts the raises of an event.
struct Counter : RizevOderer::Core::IGameEventListener {
    int raises = 0;
    void OnEventRaised() override { ++raises; }
};

/// The race scene with the flow's relay on its win and lose events. `ownPanel` false builds the race as
/// the campaign's data does, without its results panel.
struct RelayRace : race_tests::RaceScene {
    std::shared_ptr<RizevOderer::Core::GameEvent> win = std::make_shared<RizevOderer::Core::GameEvent>();
    std::shared_ptr<RizevOderer::Core::GameEvent> lose = std::make_shared<RizevOderer::Core::GameEvent>();
    Counter wins;
    Counter losses;
    RaceOutcomeRelay* relay = nullptr;
    /// The results panel the race scene has, whether or not the race was given it.
    engine::GameObject* results = nullptr;
    explicit RelayRace(bool ownPanel = false) {
        app::RegisterAllTypes();
        BuildRace();
        results = gm->finishResults.Get();
        if (!ownPanel)
            for (engine::Ref<engine::GameObject>* part : {&gm->finishResults, &gm->finishCabecera, &gm->nextButon})
                part->Reset();
        relay = tw.Make("RaceRelay")->AddComponent<RaceOutcomeRelay>();
        relay->m_WinEvent = win;
        relay->m_LoseEvent = lose;
        win->AddListener(&wins);
        lose->AddListener(&losses);
    }
    ~RelayRace() {
        win->RemoveListener(&wins);
        lose->RemoveListener(&losses);
    }
};

TEST(RaceOutcomeRelay, AWinRaisesTheWinEventOnceAndTheRacePanelStaysHidden) {
    RelayRace race;
    engine::GameObject* panel = race.results;
    race.tw.RunFrames(10, 0.02f);
    EXPECT_EQ(race.wins.raises + race.losses.raises, 0);
    race.gm->Win();
    race.tw.RunFrames(1, 0.02f);
    EXPECT_EQ(race.wins.raises, 1);
    // A late knock-out or obstacle after the line changes nothing.
    race.gm->Lose();
    race.tw.RunFrames(300, 0.02f);
    EXPECT_EQ(race.wins.raises, 1);
    EXPECT_EQ(race.losses.raises, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(race.gm->ResultsShown());
}

TEST(RaceOutcomeRelay, ALossRaisesTheLoseEventOnceAfterItsDelayAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        RelayRace race;
        const float dt = 1.0f / static_cast<float>(fps);
        race.tw.RunFrames(3, dt);
        race.gm->Lose();
        // The frame that sees the loss, then a second of game time.
        race.tw.RunFrames(fps, dt);
        // The first frame only notices the loss, so fps frames cover fps - 1 steps of the delay.
        // At 30 fps the event comes in frame 31.
        EXPECT_EQ(race.losses.raises, 0);
        race.tw.RunFrames(1, dt);
        EXPECT_EQ(race.losses.raises, 1);
        race.tw.RunFrames(5 * fps, dt);
        EXPECT_EQ(race.losses.raises, 1);
        EXPECT_EQ(race.wins.raises, 0);
        EXPECT_FALSE(race.gm->ResultsShown()) << "the race's own panel and its button stay out";
    }
}

TEST(RaceOutcomeRelay, ALevelLostAndThenCrossedIsReportedLost) {
    // An obstacle calls Lose() and the line Win() after it: the first one decides.
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        RelayRace race;
        const float dt = 1.0f / static_cast<float>(fps);
        race.tw.RunFrames(3, dt);
        race.gm->Lose();
        race.tw.RunFrames(2, dt);
        race.gm->Win();
        race.tw.RunFrames(2 * fps, dt);
        EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Lost);
        EXPECT_EQ(race.wins.raises, 0);
        EXPECT_EQ(race.losses.raises, 1);
    }
}

TEST(RaceOutcomeRelay, LeavesTheRaceManagerAsItsDataBuiltIt) {
    // A race built with its own panel keeps it: the relay only listens.
    RelayRace race(true);
    race.tw.RunFrames(3, 0.02f);
    EXPECT_EQ(race.gm->finishResults.Get(), race.results);
    race.gm->Win();
    race.tw.RunFrames(1, 0.02f);
    EXPECT_EQ(race.wins.raises, 1);
    EXPECT_TRUE(race.gm->ResultsShown());
}

} // namespace
