/*
 * Drives a scene controller inside a simulated engine world and checks which scenes stay loaded,
 * which is active and what was logged. Each test builds its own world with a "Boot" scene and two
 * level scenes, then runs one controller routine to its end before starting the next. That order
 * matters because the controller remembers the last loaded scene between calls. The last test runs
 * the same controller through linked states of a state machine.
 */
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/LoadSceneState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "game/Core/StateMachine/UnloadLastSceneState.h"
#include "game/Core/Utils/SceneController.h"
#include "tests/game/Core/FlowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using RizevOderer::Core::Link;
using RizevOderer::Core::LoadSceneState;
using RizevOderer::Core::SceneController;
using RizevOderer::Core::State;
using RizevOderer::Core::StateMachine;
using RizevOderer::Core::UnloadLastSceneState;
using Names = std::vector<std::string>;

namespace {

// Boot is created and made active before its handle goes to the controller. The tests then expect
// Boot to stay loaded whatever the controller unloads.
struct ControllerWorld : flow_tests::FlowWorld {
    engine::SceneHandle boot;
    std::shared_ptr<SceneController> controller;
    ControllerWorld() {
        engine::Scene& s = world.CreateScene("Boot");
        world.SetActiveScene(s);
        boot = engine::SceneHandle(s.handle());
        controller = std::make_shared<SceneController>(boot);
        WriteScene("LevelA");
        WriteScene("LevelB");
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
    /// Loaded scenes other than the host's scene of surviving objects.
    Names Loaded() const {
        Names out;
        for (auto& n : SceneNames())
            if (n != "DontDestroyOnLoad") out.push_back(n);
        return out;
    }
};

TEST(SceneControllerLoads, UnloadRightAfterConstructionUnloadsNothing) {
    ControllerWorld w;
    ASSERT_TRUE(w.RunToEnd(w.controller->UnloadLastScene()));
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(SceneControllerLoads, AIsUnloadedBeforeBLoadsAndBEndsActiveAndLast) {
    ControllerWorld w;
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelA")));
    EXPECT_EQ(w.Active(), "LevelA");
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "LevelA"}));
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("scenes/LevelB.json")));
    // The order of the log is what proves the sequence: LevelA is destroyed before LevelB awakes,
    // so the two levels never overlap. The second load names a path with folder and extension, yet
    // the scene is called plain "LevelB".
    EXPECT_EQ(w.log, (Names{"awake LevelA", "destroy LevelA", "awake LevelB"}));
    EXPECT_EQ(w.Active(), "LevelB");
    EXPECT_EQ(w.controller->LastScene().name(), "LevelB");
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "LevelB"}));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(SceneControllerLoads, UnloadingTwiceUnloadsOnceAndNeverThePersistentScene) {
    ControllerWorld w;
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelA")));
    // The first pass removes LevelA and the other two find nothing to remove, so the log below
    // holds a single destroy line.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(w.RunToEnd(w.controller->UnloadLastScene()));
    EXPECT_EQ(w.log, (Names{"awake LevelA", "destroy LevelA"}));
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_FALSE(w.controller->LastScene().IsValid()) << "still names the unloaded scene";
    EXPECT_TRUE(engine::Log::Errors().empty()) << "no unload of an unloaded scene was asked";
}

TEST(SceneControllerLoads, ANewEmptySceneReplacesTheLoadedOneAndIsTheNextToGo) {
    ControllerWorld w;
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelA")));
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadNewScene("m_LevelDefinition")));
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "m_LevelDefinition"}));
    EXPECT_EQ(w.Active(), "m_LevelDefinition");
    // With the name unchanged, only the count in the list shows the replacement: a leftover scene
    // would appear as a second "m_LevelDefinition".
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadNewScene("m_LevelDefinition"))) << "the same name again";
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "m_LevelDefinition"}));
    ASSERT_TRUE(w.RunToEnd(w.controller->UnloadLastScene()));
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(SceneControllerLoads, AnEmptyNameIsInvalidAndLeavesTheScenesAsTheyWere) {
    ControllerWorld w;
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelA")));
    // An empty name is rejected before anything is unloaded, so LevelA survives both calls. Each
    // call logs one line.
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("")));
    ASSERT_TRUE(w.RunToEnd(w.controller->LoadNewScene("")));
    EXPECT_EQ(w.Loaded(), (Names{"Boot", "LevelA"}));
    EXPECT_EQ(w.Active(), "LevelA");
    EXPECT_EQ(engine::Log::Errors(), (Names{"scene is invalid!", "scene is invalid!"}));
}

TEST(SceneControllerLoads, AMissingOrRefusedPathEndsTheLoadWithAnError) {
    for (const char* path : {"NoSuchLevel", "../secrets/Level"}) {
        SCOPED_TRACE(path);
        ControllerWorld w;
        ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelA")));
        // Unlike an empty name, a path that fails to load costs the previous scene, since
        // unloading comes first. The limit of 5 makes a routine that waits on the failed load fail
        // here.
        ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene(path), 5)) << "no polling for ever";
        EXPECT_TRUE(w.controller->LastLoadFailed());
        EXPECT_EQ(w.Loaded(), Names{"Boot"}) << "the last scene went first";
        EXPECT_EQ(w.Active(), "Boot");
        auto errors = engine::Log::Errors();
        // Stops the test before back() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), std::string("SceneController: scene '") + path + "' could not be loaded");
        // It goes on working.
        ASSERT_TRUE(w.RunToEnd(w.controller->LoadScene("LevelB")));
        EXPECT_EQ(w.Active(), "LevelB");
        // The failure flag describes the latest load only, so a successful one clears it.
        EXPECT_FALSE(w.controller->LastLoadFailed());
    }
}

TEST(SceneStates, TheCompletionCallbackRunsOnceTheSceneIsLoadedAndActiveAndNotWhenTheLoadFails) {
    ControllerWorld w;
    Names seen;
    // Recording the active scene's name inside the callback checks two things at once: that it ran
    // once, and that LevelA was already active by then.
    auto load = std::make_shared<LoadSceneState>(w.controller, "LevelA", [&] { seen.push_back(w.Active()); });
    EXPECT_EQ(load->Name(), "LoadSceneState: LevelA");
    auto missing = std::make_shared<LoadSceneState>(w.controller, "Missing", [&] { seen.push_back("missing"); });
    auto unload = std::make_shared<UnloadLastSceneState>(w.controller);
    EXPECT_EQ(unload->Name(), "");
    auto end = std::make_shared<State>();
    load->AddLink(std::make_shared<Link>(missing));
    missing->AddLink(std::make_shared<Link>(unload));
    unload->AddLink(std::make_shared<Link>(end));
    StateMachine machine;
    machine.Run(load);
    // The bound of 30 frames keeps a chain that gets stuck from hanging the test; the check after
    // the loop then reports it.
    for (int i = 0; i < 30 && machine.CurrentState() != end; ++i)
        w.RunFrames(1);
    EXPECT_EQ(machine.CurrentState(), end) << "a failed load still finishes its state";
    EXPECT_EQ(seen, Names{"LevelA"});
    EXPECT_EQ(w.Loaded(), Names{"Boot"});
}

} // namespace
