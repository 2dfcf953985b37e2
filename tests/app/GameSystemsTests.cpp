/*
 * Checks how GameSystems assembles a world and loads a race into it. The first tests use the
 * addRenderer callback as a probe, looking at which systems exist at the moment it runs and what
 * happens when it fails. The later ones load the race scene with and without a field size and
 * compare the GameManager's lists with the number asked for. The fixture supplies a world,
 * settings and a scratch data directory.
 */
#include "app/Bot.h"
#include "app/GameSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Runner/GameManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using RizevOderer::Runner::GameManager;

// Holds settings that each test may alter before it calls AddTo, which is left to the test.
struct GameSystemsTest : ::testing::Test {
    testing_support::TestWorld t;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's data.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("boomrush-systems-" + std::to_string(::getpid()));
    app::GameSystems::Settings settings;
    GameSystemsTest() {
        std::filesystem::create_directories(dir);
        settings.dataDir = dir.string();
        settings.audio = engine::AudioSystem::Settings{false, true};
    }
    ~GameSystemsTest() override {
        // Taking an error code makes remove_all report a failure instead of throwing, which must
        // not happen in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The order is tested from inside the callback: systems already present were added before the
// renderer, and those still absent must come after it.
TEST_F(GameSystemsTest, RendererGoesAfterAudioAndBeforeTheUiAndTheBotComesLast) {
    bool called = false;
    settings.bot = true;
    // Captures the local flag by reference, which is fine because AddTo is called within this
    // test.
    settings.addRenderer = [&](engine::World& w) {
        called = true;
        EXPECT_TRUE(w.GetSystem<engine::InputSystem>());
        EXPECT_TRUE(w.GetSystem<engine::AssetRegistry>());
        EXPECT_TRUE(w.GetSystem<engine::PreferenceStore>());
        EXPECT_TRUE(w.GetSystem<engine::SceneManager>());
        EXPECT_TRUE(w.GetSystem<engine::AudioSystem>());
        EXPECT_FALSE(w.GetSystem<engine::UiSystem>());
        EXPECT_FALSE(w.GetSystem<app::Bot>());
        w.AddSystem<engine::RenderSystem>();
        return true;
    };
    ASSERT_TRUE(app::GameSystems::AddTo(t.world, settings));
    // Without this check the expectations inside the callback could be skipped unnoticed.
    EXPECT_TRUE(called);
    EXPECT_TRUE(t.world.GetSystem<engine::UiSystem>());
    EXPECT_TRUE(t.world.GetSystem<app::Bot>());
}

// A callback that returns false makes AddTo fail before the UI is added.
TEST_F(GameSystemsTest, FailingRendererStopsTheSetUpAndNoBotWithoutAsking) {
    settings.addRenderer = [](engine::World&) { return false; };
    EXPECT_FALSE(app::GameSystems::AddTo(t.world, settings));
    EXPECT_FALSE(t.world.GetSystem<engine::UiSystem>());

    // A second world is used because the first has been left partly set up by the failed call.
    testing_support::TestWorld other;
    app::GameSystems::Settings plain = settings;
    // With no callback, AddTo still has to provide a RenderSystem. The bot setting was left at its
    // default, so no bot may appear.
    plain.addRenderer = nullptr;
    ASSERT_TRUE(app::GameSystems::AddTo(other.world, plain));
    EXPECT_TRUE(other.world.GetSystem<engine::RenderSystem>());
    EXPECT_FALSE(other.world.GetSystem<app::Bot>());
}

// Counts only the root objects of the active scene whose name matches exactly; each match adds 1
// through the bool.
int CountRoots(engine::World& world, const std::string& name) {
    int n = 0;
    for (engine::GameObject* r : world.activeScene()->GetRootGameObjects())
        n += r->name() == name;
    return n;
}

// Asks for four opponents and checks the override, both lists and the objects in the scene. The
// scene count would show a surplus field that the lists no longer hold.
TEST_F(GameSystemsTest, RaceLoadedWithAFieldSizeBuildsThatFieldOnce) {
    ASSERT_TRUE(app::GameSystems::AddTo(t.world, settings));
    ASSERT_TRUE(app::GameSystems::LoadScene("RunnerLevelEditor", 4).IsValid());
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->enemyNumberOverride, 4);
    EXPECT_EQ(gm->listEnemiesInformation.size(), 4u);
    EXPECT_EQ(gm->listEnemies.size(), 4u);
    t.RunFrames(1);
    // No first field of the level's size was built and thrown away.
    EXPECT_EQ(CountRoots(t.world, "Enemy") + CountRoots(t.world, "EnemyGiant"), 4);
    // The streamed text is evaluated only when the expectation fails, so Errors()[0] is not read
    // from an empty list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors()[0];
}

// Here the override stays at -1 and the field size comes from the level's own maximum.
TEST_F(GameSystemsTest, RaceLoadedWithoutAFieldSizeKeepsTheLevelsField) {
    ASSERT_TRUE(app::GameSystems::AddTo(t.world, settings));
    ASSERT_TRUE(app::GameSystems::LoadScene("RunnerLevelEditor").IsValid());
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->enemyNumberOverride, -1);
    EXPECT_EQ(gm->listEnemiesInformation.size(), static_cast<size_t>(gm->maxEnemyNumber));
    // The level's number must differ from the four used in the test above, or that test could pass
    // with the override ignored.
    EXPECT_GT(gm->maxEnemyNumber, 4);
}

} // namespace
