#include "game/Core/Utils/SceneController.h"

#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"

namespace RizevOderer::Core {

using engine::SceneManager;

engine::Routine SceneController::LoadScene(std::string scene) {
    if (scene.empty()) {
        m_LastLoadFailed = true;
        engine::Log::Error(k_InvalidSceneError);
        co_return;
    }
    co_await UnloadLastScene();
    co_await LoadSceneAdditive(std::move(scene));
}

engine::Routine SceneController::LoadNewScene(std::string scene) {
    if (scene.empty()) {
        m_LastLoadFailed = true;
        engine::Log::Error(k_InvalidSceneError);
        co_return;
    }
    co_await UnloadLastScene();
    LoadNewSceneAdditive(scene);
}

engine::Routine SceneController::UnloadLastScene() {
    if (m_LastScene != m_NeverUnloadScene) co_await UnloadScene(m_LastScene);
}

engine::Routine SceneController::UnloadScene(engine::SceneHandle scene) {
    // Unloaded already: the handle still names it but is no longer valid.
    if (!m_LastScene.IsValid()) co_return;
    auto op = SceneManager::UnloadSceneAsync(scene);
    co_await engine::WaitUntil{[&op] { return op->isDone(); }};
}

engine::Routine SceneController::LoadSceneAdditive(std::string scenePath) {
    auto op = SceneManager::LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
    // The operation is done also when the load failed (the engine says why), so this ends.
    co_await engine::WaitUntil{[&op] { return op->isDone(); }};
    engine::SceneHandle loaded = op->succeeded() ? SceneManager::GetSceneByPath(scenePath) : engine::SceneHandle();
    if (!loaded.IsValid()) {
        m_LastLoadFailed = true;
        engine::Log::Error("SceneController: scene '" + scenePath + "' could not be loaded");
        co_return;
    }
    m_LastLoadFailed = false;
    m_LastScene = loaded;
    SceneManager::SetActiveScene(loaded);
}

void SceneController::LoadNewSceneAdditive(const std::string& sceneName) {
    engine::SceneHandle created = SceneManager::CreateScene(sceneName);
    if (!created.IsValid()) {
        // The engine has said why (a scene of that name is loaded already).
        m_LastLoadFailed = true;
        return;
    }
    m_LastLoadFailed = false;
    SceneManager::SetActiveScene(created);
    m_LastScene = created;
}

} // namespace RizevOderer::Core
