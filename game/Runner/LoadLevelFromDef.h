#pragma once
#include "game/Core/StateMachine/AbstractState.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
namespace RizevOderer::Core {
class AbstractLevelData;
class SceneController;
} // namespace RizevOderer::Core

namespace RizevOderer::Runner {

class LevelDefinition;

/// The flow's state that builds a level from its definition: it replaces the last level scene with an
/// empty one, brings in exactly the manager templates it was given (LevelRace::Populate) and hands the
/// definition to the race manager that came with them.
class LoadLevelFromDef : public Core::AbstractState {
  public:
    /// `levelData` is kept only when it is a level definition.
    LoadLevelFromDef(std::shared_ptr<Core::SceneController> sceneController,
                     const std::shared_ptr<Core::AbstractLevelData>& levelData,
                     std::vector<std::shared_ptr<engine::Template>> managerPrefabs);
    engine::Routine Execute() override;

    std::shared_ptr<LevelDefinition> m_LevelDefinition;

    static constexpr const char* k_NoDefinitionError = "m_LevelDefinition is null!";
    /// The empty scene the level is built in.
    static constexpr const char* k_SceneName = "m_LevelDefinition";

  private:
    std::shared_ptr<Core::SceneController> m_SceneController;
    std::vector<std::shared_ptr<engine::Template>> m_ManagerPrefabs;
};

} // namespace RizevOderer::Runner
