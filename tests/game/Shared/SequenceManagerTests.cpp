/*
 * Drives the campaign's state machine from splash to menus, levels, pause, win and lose, and
 * checks which state and scenes it ends up in. The tests raise the flow's events and step frames
 * until a named role such as "Gameplay 0" is reached, then look at the loaded scenes, the time
 * scale, the stored progress and the error log. Continue, back, win, lose and pause act only as
 * links of the current state, so a press counts only once that state has its links on. Some tests
 * set up broken level entries or destroy the flow midway, to show that it recovers or ends without
 * leaving listeners.
 */
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Core/StateMachine/IState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using campaign_tests::CampaignWorld;
using Names = std::vector<std::string>;

namespace {

TEST(SequenceSplash, TheMainMenuComesAFixedNumberOfFramesAfterTheDelayAtAnyFrameRate) {
    // The splash's frame and the delay's own step besides the delay; the menu shows one frame later.
    struct Case {
        float delay;
        int fps;
    };
    // Both delays at each rate, so that a cost counted in seconds and one counted in frames can be
    // told apart.
    for (Case c : {Case{2.0f, 30}, Case{2.0f, 60}, Case{2.0f, 120}, Case{0.0f, 30}, Case{0.0f, 60}, Case{0.0f, 120}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " at " << c.fps << " fps");
        CampaignWorld w;
        w.Boot(1, c.delay);
        EXPECT_EQ(w.State(), "Splash");
        int frames = 0;
        // The cap ends the loop if the menu never comes; the frame count below then fails.
        while (w.State() != "MainMenu" && frames < 1000) {
            w.RunFrames(1, 1.0f / static_cast<float>(c.fps));
            ++frames;
        }
        // Rounded rather than cut, so a product a hair below a whole number does not lose a frame.
        const int delayFrames = static_cast<int>(std::lround(c.delay * static_cast<float>(c.fps)));
        // A delay of 2 s at 30 fps takes 60 + 2 = 62 frames, and no delay takes 2 at each rate.
        EXPECT_EQ(frames, delayFrames + 2);
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

TEST(SequenceProgress, OnlyTheFirstWinOfTheUnlockedLevelBelowTheLastMovesItOn) {
    struct Case {
        int stored;
        int won;
        int expected;
    };
    // Level 0 with progress 0; level 0 again later; the last level; an earlier level; progress stored with a
    // longer list, which reads as the last level.
    for (Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{2, 2, 2}, Case{2, 1, 2}, Case{7, 2, 7}, Case{1, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", won " << c.won);
        CampaignWorld w;
        // Stored before Boot(), so the flow starts with this progress.
        w.save->SetLevelProgress(c.stored);
        w.Boot(3);
        ASSERT_TRUE(w.PlayLevel(c.won));
        ASSERT_TRUE(w.Press(*w.winEvent, "Win " + std::to_string(c.won)));
        // The game stands still behind the win card.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(w.save->LevelProgress(), c.expected);
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

TEST(SequenceProgress, StoredProgressIsClampedIntoTheLevelList) {
    struct Case {
        int stored;
        int unlocked;
    };
    // The range is 0 to 2 for three levels: 5 becomes 2 and -3 becomes 0.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{5, 2}, Case{-3, 0}}) {
        CampaignWorld w;
        // Written under the raw key, so that an out-of-range value reaches the flow just as an old
        // store might hold it.
        w.store->SetInt("LevelProgress", c.stored);
        w.Boot(3);
        EXPECT_EQ(w.sequence->UnlockedLevel(), c.unlocked) << "stored " << c.stored;
    }
}

TEST(SequenceLevels, WinningMovesToTheNextLevelAndTheLastBackToLevelSelect) {
    CampaignWorld w;
    w.Boot(2);
    ASSERT_TRUE(w.PlayLevel(0));
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "L0"}));
    EXPECT_EQ(w.sequence->CurrentLevelIndex(), 0);
    ASSERT_TRUE(w.Press(*w.winEvent, "Win 0"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 1"));
    // The win card had stopped time, and the next level must not start frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "L1"}));
    EXPECT_EQ(w.sequence->CurrentLevelIndex(), 1);
    ASSERT_TRUE(w.Press(*w.winEvent, "Win 1"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    // The last level has no next one, so its scene is unloaded and only the boot scene stays.
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Each level is destroyed before the next one wakes, so two levels are never alive together.
    EXPECT_EQ(w.log, (Names{"awake L0", "destroy L0", "awake L1", "destroy L1"}));
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(SequenceCampaignEnd, OnlyTheLastLevelsCardSaysTheCampaignIsCompleteWithTheBankAsStored) {
    struct Case {
        int levels;
        const char* totals;
    };
    // One level and three levels, because the sentence on the card is worded differently for a
    // single level.
    for (Case c : {Case{1, "The level won: 130 gold, 1120 XP"}, Case{3, "All 3 levels won: 130 gold, 1120 XP"}}) {
        SCOPED_TRACE(c.levels);
        CampaignWorld w;
        auto* card = w.AddView<RizevOderer::Runner::LevelCompleteScreen>("LevelComplete");
        engine::GameObject* panel = w.Make("Campaign");
        // Hidden at first, so that it can only be seen if the card switches it on.
        panel->SetActive(false);
        panel->transform().SetParent(&card->transform(), false);
        card->m_CampaignComplete = panel;
        card->m_CampaignTotalsText = w.Make("Totals")->AddComponent<engine::Text>();
        w.save->SetCurrency(130);
        // The fraction is there on purpose: the card shows 1120, so the XP is cut and not rounded
        // to 1121.
        w.save->SetXP(1120.75f);
        w.Boot(c.levels);
        const int last = c.levels - 1;
        // Every level before the last: the card without the campaign's end.
        for (int i = 0; i < last; ++i) {
            // Only the first level is entered from the menus; the later ones follow from continue
            // on the win card before.
            ASSERT_TRUE(i == 0 ? w.PlayLevel(0) : w.Press(*w.continueEvent, "Gameplay " + std::to_string(i)));
            ASSERT_TRUE(w.Press(*w.winEvent, "Win " + std::to_string(i)));
            EXPECT_FALSE(panel->activeSelf()) << "level " << i;
            EXPECT_FALSE(card->CampaignCompleteShown());
        }
        // With a single level the loop above did not run, so the last level is also the one
        // entered from the menus.
        ASSERT_TRUE(last == 0 ? w.PlayLevel(0) : w.Press(*w.continueEvent, "Gameplay " + std::to_string(last)));
        ASSERT_TRUE(w.Press(*w.winEvent, "Win " + std::to_string(last)));
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(card->CampaignCompleteShown());
        EXPECT_EQ(card->m_CampaignTotalsText->text(), c.totals);
        // NEXT leads to level select; the first level won again shows the plain card.
        ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
        EXPECT_EQ(w.Loaded(), Names{"Boot"});
        // Left out for one level, where the first level is also the last and would show the
        // campaign's end again.
        if (c.levels > 1) {
            w.sequence->SetStartingLevel(0);
            ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
            ASSERT_TRUE(w.Press(*w.winEvent, "Win 0"));
            EXPECT_FALSE(panel->activeSelf());
        }
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

TEST(SequenceFocus, AFocusLossWhileALevelLoadsPausesTheLevelOnceItPlaysAtAnyFrameRate) {
    struct Case {
        int fps;
        bool backBeforePlay;
    };
    for (Case c :
         {Case{30, false}, Case{60, false}, Case{120, false}, Case{30, true}, Case{60, true}, Case{120, true}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps" << (c.backBeforePlay ? ", focus back during the load" : ""));
        const float dt = 1.0f / static_cast<float>(c.fps);
        CampaignWorld w;
        engine::GameObject* go = w.Make("AppPauseDetector");
        // Inactive until its event is set, so that it does not wake without one.
        go->SetActive(false);
        auto* detector = go->AddComponent<RizevOderer::Core::AppPauseDetector>();
        detector->m_PauseEvent = w.pauseEvent;
        go->SetActive(true);
        w.Boot(1);
        // Gives the flow at most four seconds of game time at the case's own rate. The state is
        // checked before each step, so a role already reached costs no frame.
        auto until = [&](const std::string& role) {
            for (int i = 0; i < 4 * c.fps && w.State() != role; ++i)
                w.RunFrames(1, dt);
            return w.State() == role;
        };
        ASSERT_TRUE(until("MainMenu"));
        w.continueEvent->Raise();
        ASSERT_TRUE(until("LevelSelect"));
        // The state's links come on a frame after it is entered; a raise before that would go
        // unheard.
        w.RunFrames(1, dt);
        // The level is chosen before continue, because continue follows whatever link is set at
        // that moment.
        w.sequence->SetStartingLevel(0);
        w.continueEvent->Raise();
        ASSERT_TRUE(until("Load 0"));
        // Nobody listens for the pause now: the level select's links are off, the gameplay's not yet on.
        detector->OnApplicationFocus(false);
        // Focus that returns before the level plays must cancel the remembered pause.
        if (c.backBeforePlay) detector->OnApplicationFocus(true);
        ASSERT_TRUE(until("Gameplay 0"));
        // Its action a frame later; the pause link fires on the next pass.
        w.RunFrames(3, dt);
        if (c.backBeforePlay) {
            EXPECT_EQ(w.State(), "Gameplay 0");
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
            // The rest of the loop is about leaving a pause, which this case never entered.
            continue;
        }
        EXPECT_EQ(w.State(), "Pause 0");
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Back in focus, it stays paused until continue.
        detector->OnApplicationFocus(true);
        // A full second without a change, to show that regained focus does not resume the level by
        // itself.
        w.RunFrames(c.fps, dt);
        EXPECT_EQ(w.State(), "Pause 0");
        w.continueEvent->Raise();
        ASSERT_TRUE(until("Gameplay 0"));
        // Long enough for a leftover pause to fire again; it must have been used up by the first
        // one.
        w.RunFrames(3, dt);
        EXPECT_EQ(w.State(), "Gameplay 0");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

TEST(SequenceLevels, GameOverContinueRetriesAndBackLeadsToLevelSelect) {
    CampaignWorld w;
    w.Boot(2);
    ASSERT_TRUE(w.PlayLevel(1));
    // The lose screen stops time too, and both ways out of it must set it running again.
    ASSERT_TRUE(w.Press(*w.loseEvent, "Lose 1"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 1"));
    // The failed scene went before the same level came again.
    EXPECT_EQ(w.log, (Names{"awake L1", "destroy L1", "awake L1"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Lost a second time in order to take the other way out, back instead of continue.
    ASSERT_TRUE(w.Press(*w.loseEvent, "Lose 1"));
    ASSERT_TRUE(w.Press(*w.backEvent, "LevelSelect"));
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(SequenceLevels, PauseContinueResumesAndBackLeadsToTheMainMenuWithTimeRunning) {
    CampaignWorld w;
    w.Boot(1);
    ASSERT_TRUE(w.PlayLevel(0));
    // An unusual scale before the pause shows what continue does: it sets 1 and does not bring
    // back 0.5.
    engine::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 0"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The level's scene is kept through the pause, so play goes on instead of starting over.
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "L0"}));
    EXPECT_FALSE(w.music->isPlaying()) << "play stops the menu music";
    ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 0"));
    // Back from a pause goes to the main menu, while back from a lost level goes to level select.
    ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_TRUE(w.music->isPlaying());
}

TEST(SequenceLevels, EventsThatAreNotTheCurrentStatesMoveNothing) {
    CampaignWorld w;
    w.Boot(1);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    // Continue is left out, being the one event the main menu should follow.
    for (auto* e : {w.winEvent.get(), w.loseEvent.get(), w.pauseEvent.get(), w.backEvent.get()})
        e->Raise();
    // A few frames, so that a wrongly opened link would have time to show.
    w.RunFrames(5);
    EXPECT_EQ(w.State(), "MainMenu");
    ASSERT_TRUE(w.PlayLevel(0));
    // Continue and back belong to the pause and end screens; during play they must not skip or
    // leave the level.
    w.continueEvent->Raise();
    w.backEvent->Raise();
    w.RunFrames(5);
    EXPECT_EQ(w.State(), "Gameplay 0");
}

TEST(SequenceStartingLevel, TheLevelChosenBeforeContinueIsTheOneLoaded) {
    CampaignWorld w;
    w.Boot(3);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    // A quick-play press: the level first, then continue; then again, from level select.
    w.sequence->SetStartingLevel(2);
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 2"));
    ASSERT_TRUE(w.Press(*w.loseEvent, "Lose 2"));
    ASSERT_TRUE(w.Press(*w.backEvent, "LevelSelect"));
    // Two choices in a row: the later one replaces the earlier.
    w.sequence->SetStartingLevel(1);
    w.sequence->SetStartingLevel(0);
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
    // L1 is absent from the log, so the level chosen first was never loaded.
    EXPECT_EQ(w.log, (Names{"awake L2", "destroy L2", "awake L0"}));
}

TEST(SequenceStartingLevel, AnIndexOutsideTheListKeepsLevelSelectsWaysOut) {
    // Valid indices are 0 to 2, so these are the first one past the end, one below the start and
    // one far outside.
    for (int bad : {3, -1, 1000}) {
        SCOPED_TRACE(bad);
        CampaignWorld w;
        w.Boot(3);
        ASSERT_TRUE(w.RunUntil("MainMenu"));
        ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
        // A valid choice first, so that the test can see whether the bad one disturbs it.
        w.sequence->SetStartingLevel(1);
        w.sequence->SetStartingLevel(bad);
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        EXPECT_EQ(engine::Log::Errors()[0], "SequenceManager: SetStartingLevel(" + std::to_string(bad) +
                                                ") is outside the 3 levels; level select keeps its links");
        // Continue still leads to level 1, the last valid choice.
        ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 1"));
        ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 1"));
        ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
        ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
        // The way back to the menu must have survived the rejected index as well.
        ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
    }
}

TEST(SequenceNoLevels, OneErrorLineAndTheMenusKeepWorking) {
    CampaignWorld w;
    // No levels at all: the flow has to be built with its menus only.
    w.Boot(0);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0],
              "SequenceManager on 'SequenceManager': m_Levels is empty; there is no level to play");
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    // Raised without waiting for a new state, since there is no level for continue to lead to.
    w.continueEvent->Raise();
    w.RunFrames(5);
    EXPECT_EQ(w.State(), "LevelSelect");
    ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    w.sequence->SetStartingLevel(0);
    // The second line comes from the choice of level 0, which is outside an empty list.
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
    ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
}

TEST(SequenceBrokenLevels, ALevelThatDoesNotComeUpCountsAsLost) {
    struct Case {
        const char* what;
        std::shared_ptr<RizevOderer::Core::AbstractLevelData> entry;
        const char* error;
    };
    // Three ways for a level to fail: a path with no scene behind it, a reference with no path,
    // and a null entry. Each has its own last error line.
    auto missing = std::make_shared<RizevOderer::Core::SceneRef>();
    missing->m_ScenePath = "NoSuchLevel";
    auto empty = std::make_shared<RizevOderer::Core::SceneRef>();
    for (const Case& c : {Case{"missing scene", missing, "SceneController: scene 'NoSuchLevel' could not be loaded"},
                          Case{"empty scene path", empty, "scene is invalid!"},
                          Case{"no entry", nullptr, "m_LevelDefinition is null!"}}) {
        SCOPED_TRACE(c.what);
        CampaignWorld w;
        w.Boot(0, 0.0f, {c.entry});
        // A broken level may already be counted as lost when PlayLevel() looks for its gameplay,
        // so a false result is accepted if the state is "Lose 0".
        ASSERT_TRUE(w.PlayLevel(0) || w.State() == "Lose 0");
        ASSERT_TRUE(w.RunUntil("Lose 0"));
        ASSERT_FALSE(engine::Log::Errors().empty());
        EXPECT_EQ(engine::Log::Errors().back(), c.error);
        // Continue tries again (and fails again); back leaves for level select.
        size_t errors = engine::Log::Errors().size();
        w.continueEvent->Raise();
        // Lets the machine leave the present "Lose 0", so that the wait below is for the retry's
        // own result.
        w.RunFrames(2);
        ASSERT_TRUE(w.RunUntil("Lose 0"));
        // The same lines again, once.
        EXPECT_EQ(engine::Log::Errors().size(), 2 * errors) << testing::PrintToString(engine::Log::Errors());
        ASSERT_TRUE(w.Press(*w.backEvent, "LevelSelect"));
        EXPECT_EQ(w.Loaded(), Names{"Boot"});
        // Time must run in level select although the level was lost without ever being played.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST(SequenceBrokenLevels, AWinScreenForAStateThatIsNoLevelIsAnErrorLine) {
    CampaignWorld w;
    w.Boot(2);
    using Probe = RizevOderer::Gameplay::SequenceManagerProbe;
    // The probe calls the win screen directly, first with no state and then with a plain one,
    // neither of which is a level.
    Probe::WinScreen(*w.sequence, nullptr);
    Probe::WinScreen(*w.sequence, std::make_shared<RizevOderer::Core::State>());
    EXPECT_EQ(engine::Log::Errors(), (Names{"currentLevel is invalid!", "currentLevel is invalid!"}));
    EXPECT_EQ(w.save->LevelProgress(), 0);
    // With a real level state the same call moves the progress from 0 to 1, which shows that the
    // two rejected calls were turned down for their state.
    Probe::WinScreen(*w.sequence, Probe::LevelStates(*w.sequence)[0]);
    EXPECT_EQ(w.save->LevelProgress(), 1);
}

TEST(SequenceOwnership, DestroyingTheBootSceneMidFlowLeavesNothingForALaterRaise) {
    // One world for each kind of state, because each may hold different links, scenes and time
    // scale when the flow is destroyed.
    for (const char* at : {"Splash", "MainMenu", "LevelSelect", "Gameplay 0", "Pause 0", "Win 0", "Lose 0"}) {
        SCOPED_TRACE(at);
        CampaignWorld w;
        w.Boot(2);
        std::string role = at;
        if (role == "LevelSelect") {
            ASSERT_TRUE(w.RunUntil("MainMenu"));
            ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
        } else if (role != "Splash" && role != "MainMenu") {
            ASSERT_TRUE(w.PlayLevel(0));
            // The event that leads from play into the wanted state. It is null for "Gameplay 0",
            // where PlayLevel() has already arrived.
            RizevOderer::Core::AbstractGameEvent* into = role == "Pause 0"  ? w.pauseEvent.get()
                                                         : role == "Win 0"  ? w.winEvent.get()
                                                         : role == "Lose 0" ? w.loseEvent.get()
                                                                            : nullptr;
            if (into) {
                ASSERT_TRUE(w.Press(*into, role));
            }
        }
        // The splash is where Boot() leaves the flow, so waiting for it would gain nothing.
        if (role != "Splash") {
            ASSERT_TRUE(w.RunUntil(role));
        }
        ASSERT_EQ(w.State(), role);
        // Takes the sequence away from outside, without the orderly Leave(); its own teardown has
        // to do the cleaning up.
        engine::Object::Destroy(&w.sequence->gameObject());
        w.RunFrames(2);
        // The pause, win and lose states had stopped time, and nobody else is left to start it
        // again.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        for (auto* e :
             {w.continueEvent.get(), w.backEvent.get(), w.winEvent.get(), w.loseEvent.get(), w.pauseEvent.get()}) {
            EXPECT_EQ(e->ListenerCount(), 0u);
            // The events outlive the flow, because the fixture shares them. A raise now must reach
            // nothing and log nothing.
            e->Raise();
        }
        w.RunFrames(5);
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

} // namespace
