/*
 * Hands the unload to the shared scene controller and ends when that has finished.
 */
#include "game/Core/StateMachine/UnloadLastSceneState.h"

#include "engine/core/Log.h"

namespace RizevOderer::Core {

engine::Routine UnloadLastSceneState::Execute() {
    if (!m_SceneController) {
        engine::Log::Error("UnloadLastSceneState: m_SceneController is not set");
        co_return;
    }
    // A local owner keeps the controller alive across the wait.
    std::shared_ptr<SceneController> controller = m_SceneController;
    co_await controller->UnloadLastScene();
}

} // namespace RizevOderer::Core
