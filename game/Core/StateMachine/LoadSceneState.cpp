#include "game/Core/StateMachine/LoadSceneState.h"

#include "engine/core/Log.h"

namespace RizevOderer::Core {

engine::Routine LoadSceneState::Execute() {
    if (!m_SceneController) {
        engine::Log::Error("LoadSceneState: m_SceneController is not set");
        co_return;
    }
    // The controller stays alive while this runs, whatever its other owners do.
    std::shared_ptr<SceneController> controller = m_SceneController;
    co_await controller->LoadScene(m_Scene);
    if (!controller->LastLoadFailed() && m_OnLoadCompleted) m_OnLoadCompleted();
}

} // namespace RizevOderer::Core
