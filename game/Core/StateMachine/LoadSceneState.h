#pragma once
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/Utils/SceneController.h"

#include <functional>
#include <memory>
#include <string>

namespace RizevOderer::Core {

/// Loads a level scene beside the persistent one, then calls its callback (only once the scene is
/// loaded and active; not when the load failed).
class LoadSceneState : public AbstractState {
  public:
    LoadSceneState(std::shared_ptr<SceneController> sceneController, std::string scene,
                   std::function<void()> onLoadCompleted = {})
        : m_Scene(std::move(scene)), m_SceneController(std::move(sceneController)),
          m_OnLoadCompleted(std::move(onLoadCompleted)) {}

    std::string Name() const override { return "LoadSceneState: " + m_Scene; }
    engine::Routine Execute() override;

  private:
    std::string m_Scene;
    std::shared_ptr<SceneController> m_SceneController;
    std::function<void()> m_OnLoadCompleted;
};

} // namespace RizevOderer::Core
