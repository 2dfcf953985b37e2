#include "tests/game/Runner/RaceFixture.h"

#include "engine/core/Ref.h"
#include "engine/data/SceneManager.h"
#include "game/Core/Data/SceneRef.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "game/Core/Utils/SceneController.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/LoadLevelFromDef.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;
using RizevOderer::Core::SceneController;
using RizevOderer::Core::StateMachine;

namespace {

/// A race manager template without a field, so that a build is quick to check.
std::shared_ptr<engine::Template> Managers() {
    return RaceScene::MakeTemplate("Managers", R"({"name": "Managers", "children": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
}

// Names keep the order of world.scenes(), and callers compare whole vectors, so both the order and
// the number of scenes count.
std::vector<std::string> SceneNames(engine::World& world) {
    std::vector<std::string> out;
    // The flow's routine host lives in the scene that survives loads; only level scenes count here.
    for (auto& s : world.scenes())
        if (s.get() != &world.dontDestroyOnLoadScene()) out.push_back(s->name());
    return out;
}

TEST_F(RaceTest, BuildsTheLevelInAFreshSceneWithItsManagers) {
    testing_support::TestWorld tw;
    engine::SceneManager::Current();
    engine::SceneHandle persistent = engine::SceneManager::CreateScene("Boot");
    auto controller = std::make_shared<SceneController>(persistent);
    auto def = std::make_shared<LevelDefinition>();
    def->LevelLength = 180;
    auto first = std::make_shared<LoadLevelFromDef>(controller, def, std::vector{Managers()});
    StateMachine machine;
    machine.Run(first);
    tw.RunFrames(3);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), def);
    EXPECT_EQ(tw.world.activeScene()->name(), LoadLevelFromDef::k_SceneName);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_EQ(LevelManager::Instance()->gameObject().scene(), tw.world.activeScene());
    EXPECT_FLOAT_EQ(GameManager::Instance()->TrackLength(), 180);

    // A second run replaces the first level's scene; the persistent one stays.
    // A weak handle, not an address: the Release allocator may put the new manager where the old one was.
    engine::Ref<GameManager> before = GameManager::Instance();
    machine.Stop();
    StateMachine again;
    again.Run(std::make_shared<LoadLevelFromDef>(controller, def, std::vector{Managers()}));
    tw.RunFrames(3);
    EXPECT_EQ(SceneNames(tw.world), (std::vector<std::string>{"Boot", LoadLevelFromDef::k_SceneName}));
    EXPECT_FALSE(before) << "the first level's manager went with its scene";
    EXPECT_NE(GameManager::Instance(), nullptr);
    again.Stop();
    // The bare race manager reports its missing templates, but never a missing track.
    for (const std::string& e : engine::Log::Errors())
        EXPECT_EQ(e.find("Terrain"), std::string::npos) << e;
}

TEST_F(RaceTest, ADescriptionThatIsNotADefinitionTouchesNoScene) {
    testing_support::TestWorld tw;
    engine::SceneManager::Current();
    engine::SceneHandle persistent = engine::SceneManager::CreateScene("Boot");
    auto controller = std::make_shared<SceneController>(persistent);
    auto sceneRef = std::make_shared<RizevOderer::Core::SceneRef>();
    auto state = std::make_shared<LoadLevelFromDef>(controller, sceneRef, std::vector{Managers()});
    // The constructor accepts the SceneRef without complaint and leaves this pointer null; the
    // error is expected only once the state runs.
    EXPECT_EQ(state->m_LevelDefinition, nullptr);
    StateMachine machine;
    machine.Run(state);
    tw.RunFrames(2);
    EXPECT_EQ(SceneNames(tw.world), (std::vector<std::string>{"Boot"}));
    // Stops the test on an empty list, since front() on an empty vector is undefined.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors().front().find("m_LevelDefinition is null!"), std::string::npos);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    machine.Stop();
}

} // namespace
