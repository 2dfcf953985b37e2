/*
 * Builds a world's engine systems in one fixed order and loads scenes into the current world,
 * optionally with a forced number of opponents. AddTo has to run first, because LoadScene relies
 * on the registered types and the scene manager it adds.
 */
#include "app/GameSystems.h"

#include "app/Bot.h"
#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/Runner/GameManager.h"

namespace app {

bool GameSystems::AddTo(engine::World& world, const Settings& settings) {
    RegisterAllTypes();
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::AssetRegistry>();
    world.AddSystem<engine::PreferenceStore>(settings.dataDir.empty() ? engine::PreferenceStore::DefaultDataDir()
                                                                      : settings.dataDir);
    world.AddSystem<engine::SceneManager>();
    world.AddSystem<engine::AudioSystem>(settings.audio);
    if (settings.addRenderer) {
        if (!settings.addRenderer(world)) return false;
    } else {
        world.AddSystem<engine::RenderSystem>();
    }
    world.AddSystem<engine::UiSystem>();
    if (settings.bot) world.AddSystem<Bot>();
    return true;
}

engine::SceneHandle GameSystems::LoadScene(const std::string& name, int opponents) {
    engine::World* world = engine::World::Current();
    // A negative count, the default, leaves the scene's own field size alone.
    if (opponents < 0 || !world) return engine::SceneManager::LoadSceneNow(name);
    // The batch keeps the new scene asleep until the field size is in its data, so the race
    // manager builds its field once, at that size.
    engine::World::AwakeBatch batch(*world);
    engine::SceneHandle scene = engine::SceneManager::LoadSceneNow(name);
    // The batch lives until the return, so each manager gets its number before the scene wakes.
    // Zero counts as an override too and is written like any other number.
    if (scene.IsValid())
        for (auto* gm : world->FindObjectsOfType<RizevOderer::Runner::GameManager>(true))
            gm->enemyNumberOverride = opponents;
    return scene;
}

} // namespace app
