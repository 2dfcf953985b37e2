/*
 * Checks that leaving the campaign for another scene shuts its flow down at once and leaves
 * nothing behind. A routine host lives in the scene that survives loads, so a scene change alone
 * would not remove it. Leave() has to stop the machine, end the host's routines, drop the event
 * listeners and restore the time scale before the new scene arrives.
 */
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/Core/Utils/Coroutines.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using campaign_tests::CampaignWorld;
using Names = std::vector<std::string>;

namespace {

// Never finishes by itself, so a handle that no longer runs proves that something stopped it.
engine::Routine Forever() {
    for (;;)
        co_await engine::WaitForSeconds{1.0f};
}

/// The root objects of the scene that survives loads.
Names Survivors(CampaignWorld& w) {
    // Stays empty when no such scene exists. Objects already marked for destruction are skipped,
    // since they count as gone.
    Names out;
    if (engine::Scene* kept = w.world.FindSceneByName("DontDestroyOnLoad"))
        for (engine::GameObject* r : kept->GetRootGameObjects())
            if (!r->destroyPending()) out.push_back(r->name());
    return out;
}

TEST(CampaignLeave, LeavingStopsTheMachineAndFreesItsHostBeforeTheOtherSceneComes) {
    // From a menu, and from a paused level whose pause must give the time back.
    for (const char* at : {"MainMenu", "Pause 0"}) {
        SCOPED_TRACE(at);
        CampaignWorld w;
        w.WriteScene("Away");
        w.Boot(1);
        if (std::string(at) == "MainMenu") {
            ASSERT_TRUE(w.RunUntil("MainMenu"));
        } else {
            ASSERT_TRUE(w.PlayLevel(0));
            ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 0"));
            ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        }
        // A routine foreign to the machine, started on the same host, to show that the host's end
        // takes it along.
        engine::RoutineHandle other = RizevOderer::Core::Coroutines::StartCoroutine(Forever(), "Forever");
        ASSERT_EQ(Survivors(w), Names{"Coroutines"});

        w.sequence->Leave("Away");
        EXPECT_FALSE(w.sequence->Machine().IsRunning()) << "stopped at once, before the load";
        EXPECT_FALSE(other.IsRunning()) << "every routine of the host goes with it";
        // Matters for the paused case, where the scale was 0 a moment ago; the other scene would
        // otherwise start frozen.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        for (auto* e :
             {w.continueEvent.get(), w.backEvent.get(), w.winEvent.get(), w.loseEvent.get(), w.pauseEvent.get()})
            EXPECT_EQ(e->ListenerCount(), 0u);

        w.RunFrames(3);
        EXPECT_EQ(w.Loaded(), Names{"Away"});
        EXPECT_EQ(Survivors(w), Names{}) << "no host is left beside the scene that replaced the campaign";
        // A late press must not wake the old flow and load a level beside the new scene.
        w.continueEvent->Raise();
        w.RunFrames(3);
        EXPECT_EQ(w.Loaded(), Names{"Away"});
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
        // A later flow makes a new host of its own.
        engine::RoutineHandle next = RizevOderer::Core::Coroutines::StartCoroutine(Forever(), "Forever");
        EXPECT_TRUE(next.IsRunning());
        EXPECT_EQ(Survivors(w), Names{"Coroutines"});
        // Forever() would not end alone, so the test stops what it started.
        RizevOderer::Core::Coroutines::StopCoroutine(next);
    }
}

} // namespace
