#pragma once
#include "game/Core/StateMachine/UnloadLastSceneState.h"

#include <functional>
#include <memory>

namespace RizevOderer::Gameplay {

/// Leaves a level from its pause card: `onQuit` ends the attempt (its gold goes, as a loss's does) when the
/// state is entered, then the level scene is unloaded.
class QuitLevelState : public Core::UnloadLastSceneState {
  public:
    QuitLevelState(std::shared_ptr<Core::SceneController> sceneController, std::function<void()> onQuit)
        : UnloadLastSceneState(std::move(sceneController)), m_OnQuit(std::move(onQuit)) {}
    void Enter() override;

  private:
    std::function<void()> m_OnQuit;
};

} // namespace RizevOderer::Gameplay
