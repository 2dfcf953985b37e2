/*
 * Plays one level fifty times through the real boot scene and checks that nothing piles up. The
 * game is driven from outside by raising the events its flow listens to, then running frames until
 * the flow reports the expected state. Counts of objects, running routines, scenes and event
 * listeners taken after the first round are compared with those after the last.
 */
#include "app/GameSystems.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Runner/GameManager.h"
#include "game/Shared/SequenceManager.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using RizevOderer::Gameplay::SequenceManager;

namespace {

/// The shipped boot scene in a world with every system of the game but a renderer that draws.
struct BootWorld : testing_support::TestWorld {
    std::string dataDir = testing_support::MakeTempDir("boomrush-campaign-cycles");
    SequenceManager* sequence = nullptr;

    BootWorld() {
        app::GameSystems::Settings settings;
        settings.dataDir = dataDir;
        settings.audio = engine::AudioSystem::Settings{false, true};
        // A failed EXPECT is recorded but does not stop the constructor, where an ASSERT cannot be
        // used. The test itself checks `sequence` before relying on it.
        EXPECT_TRUE(app::GameSystems::AddTo(world, settings));
        engine::AssetRegistry::Current()->SetContentRoot(BOOMRUSH_CONTENT_DIR);
        app::GameSystems::LoadScene("Boot");
        RunFrames(1);
        sequence = SequenceManager::Registered();
    }
    ~BootWorld() { std::filesystem::remove_all(dataDir); }
    // Gives an empty string while there is no sequence manager, so waiting for a state fails
    // instead of using a null pointer.
    std::string State() const { return sequence ? sequence->FlowStateName() : std::string(); }
    // Tests the state before each frame, so no frame runs if the role has already been reached.
    // The frame limit turns a stuck flow into a false result instead of an endless loop.
    bool RunUntil(const std::string& role, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && State() != role; ++i)
            RunFrames(1);
        return State() == role;
    }
    bool Press(RizevOderer::Core::AbstractGameEvent& event, const std::string& role) {
        event.Raise();
        return RunUntil(role);
    }
    struct Counts {
        size_t objects = 0;
        size_t routines = 0;
        size_t scenes = 0;
        // Filled in a fixed order, the five flow events and then the gold and key events, so two
        // counts can be compared position by position.
        std::vector<size_t> listeners;
        bool operator==(const Counts&) const = default;
    };
    Counts Count() const {
        Counts c{world.objectCount(), world.runningRoutineCount(), world.scenes().size(), {}};
        for (const auto& e : {sequence->m_ContinueEvent, sequence->m_BackEvent, sequence->m_WinEvent,
                              sequence->m_LoseEvent, sequence->m_PauseEvent})
            c.listeners.push_back(e->ListenerCount());
        for (const char* path : {"events/GoldPicked.json", "events/KeyPicked.json"})
            c.listeners.push_back(
                engine::AssetRegistry::Current()->Load<RizevOderer::Core::AbstractGameEvent>(path)->ListenerCount());
        return c;
    }
};

/// Level select, the first level built and played, lost, back to level select.
bool Cycle(BootWorld& w) {
    // Fixes the level, so the state names expected below are the same in each round. The round
    // starts and ends in LevelSelect, which lets calls follow one another.
    w.sequence->SetStartingLevel(0);
    if (!w.Press(*w.sequence->m_ContinueEvent, "Gameplay 0")) return false;
    w.RunFrames(10);
    if (!RizevOderer::Runner::GameManager::Instance()) return false;
    if (!w.Press(*w.sequence->m_LoseEvent, "Lose 0")) return false;
    return w.Press(*w.sequence->m_BackEvent, "LevelSelect");
}

TEST(CampaignCycles, FiftyLevelsInAndOutLeaveEverythingAsAtTheFirstReturn) {
    BootWorld w;
    ASSERT_NE(w.sequence, nullptr);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    ASSERT_TRUE(w.Press(*w.sequence->m_ContinueEvent, "LevelSelect"));
    // The first round counts as a warm-up: whatever is created once and then kept belongs in the
    // baseline.
    ASSERT_TRUE(Cycle(w));
    // Lets pending removals finish; the same wait precedes the last count, so both are taken at
    // the same point.
    w.RunFrames(3);
    const BootWorld::Counts first = w.Count();
    EXPECT_EQ(first.scenes, w.world.scenes().size());
    // Starts at 1 because one round has already run, making fifty in all.
    for (int i = 1; i < 50; ++i)
        ASSERT_TRUE(Cycle(w)) << "cycle " << i << " stopped at " << w.State();
    w.RunFrames(3);
    const BootWorld::Counts last = w.Count();
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.routines, first.routines);
    EXPECT_EQ(last.scenes, first.scenes);
    EXPECT_EQ(last.listeners, first.listeners);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(engine::Log::Errors().size(), 0u) << engine::Log::Errors().front();
}

} // namespace
