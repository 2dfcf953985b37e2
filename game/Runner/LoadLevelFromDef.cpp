/*
 * Swaps the current scene for an empty one and fills it from a level definition. Execute checks
 * its inputs before any scene is touched, then waits for the load to finish before populating,
 * because the level's objects belong in the new scene.
 */
#include "game/Runner/LoadLevelFromDef.h"

#include "engine/core/Log.h"
#include "game/Core/Data/AbstractLevelData.h"
#include "game/Core/Utils/SceneController.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelRace.h"

namespace RizevOderer::Runner {

// The cast gives null for missing data or another kind of level data; the constructor accepts that
// and Execute reports it.
LoadLevelFromDef::LoadLevelFromDef(std::shared_ptr<Core::SceneController> sceneController,
                                   const std::shared_ptr<Core::AbstractLevelData>& levelData,
                                   std::vector<std::shared_ptr<engine::Template>> managerPrefabs)
    : m_LevelDefinition(std::dynamic_pointer_cast<LevelDefinition>(levelData)),
      m_SceneController(std::move(sceneController)), m_ManagerPrefabs(std::move(managerPrefabs)) {}

engine::Routine LoadLevelFromDef::Execute() {
    if (!m_LevelDefinition) {
        engine::Log::Error(k_NoDefinitionError);
        co_return;
    }
    if (!m_SceneController) {
        engine::Log::Error("LoadLevelFromDef: m_SceneController is not set");
        co_return;
    }
    // Held for the whole run, whatever the state's owner does meanwhile.
    std::shared_ptr<Core::SceneController> controller = m_SceneController;
    // These copies live in the coroutine's frame, so after the wait no member is read.
    std::shared_ptr<LevelDefinition> level = m_LevelDefinition;
    std::vector<std::shared_ptr<engine::Template>> prefabs = m_ManagerPrefabs;
    co_await controller->LoadNewScene(k_SceneName);
    LevelRace::Populate(level, prefabs);
}

} // namespace RizevOderer::Runner
