#pragma once
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/Utils/SceneController.h"

#include <memory>

namespace RizevOderer::Core {

/// Unloads the last level scene (never the persistent one).
class UnloadLastSceneState : public AbstractState {
  public:
    explicit UnloadLastSceneState(std::shared_ptr<SceneController> sceneController)
        : m_SceneController(std::move(sceneController)) {}
    engine::Routine Execute() override;

  private:
    std::shared_ptr<SceneController> m_SceneController;
};

} // namespace RizevOderer::Core
