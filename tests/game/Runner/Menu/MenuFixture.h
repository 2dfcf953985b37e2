#pragma once
#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <memory>
#include <string>

namespace menu_tests {

/// Small stand-in scenes ("RunnerLevelEditor", "MainMenu") next to this file, so that a test sees
/// which scene was asked for without building a whole race.
inline std::string StubContent() { return std::string(BOOMRUSH_TESTS_DIR) + "/game/Runner/Menu/data"; }

/// A world with the systems the menu uses: stored data (in memory unless a directory is given),
/// silent audio that still keeps its books, scenes and assets from `contentRoot`.
struct MenuWorld : testing_support::TestWorld {
    engine::PreferenceStore* prefs = nullptr;
    engine::AudioSystem* audio = nullptr;

    explicit MenuWorld(const std::string& contentRoot = engine::AssetRegistry::DefaultContentRoot(),
                       const std::string& dataDir = {}) {
        app::RegisterAllTypes();
        world.AddSystem<engine::AssetRegistry>(contentRoot);
        prefs = dataDir.empty() ? &world.AddSystem<engine::PreferenceStore>()
                                : &world.AddSystem<engine::PreferenceStore>(dataDir);
        world.AddSystem<engine::SceneManager>();
        audio = &world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
    }
    std::string ActiveScene() const {
        engine::Scene* s = world.activeScene();
        return s ? s->name() : std::string();
    }
};

} // namespace menu_tests
