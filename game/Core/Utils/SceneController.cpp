#include "game/Core/Utils/SceneController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "game/Core/Utils/Coroutines.h"

#include <algorithm>
#include <vector>

namespace RizevOderer::Core {

using engine::SceneManager;

namespace {

/// The highest handle among the loaded scenes; every scene made later has a higher one.
int NewestSceneHandle() {
    int newest = 0;
    if (engine::World* world = engine::World::Current())
        for (auto& s : world->scenes())
            newest = std::max(newest, s->handle());
    return newest;
}

/// Loaded scenes of `scenePath` made after handle `newestBefore`, oldest first.
std::vector<engine::SceneHandle> ScenesMadeAfter(const std::string& scenePath, int newestBefore) {
    std::vector<engine::SceneHandle> out;
    engine::World* world = engine::World::Current();
    std::string name, error;
    if (!world || !SceneManager::ResolveSceneName(scenePath, name, error)) return out;
    const std::string path = SceneManager::ScenePath(name);
    for (auto& s : world->scenes())
        if (s->handle() > newestBefore && s->path() == path) out.emplace_back(s->handle());
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.id() < b.id(); });
    return out;
}

/// Loads are applied in the order they were asked for, so an abandoned load's scene is the oldest of its
/// path made since it was asked for; a later load of the same path (the next machine's) comes after it.
engine::Routine UnloadOnArrival(std::shared_ptr<engine::AsyncOperation> op, std::string scenePath, int newestBefore) {
    co_await engine::WaitUntil{[&op] { return op->isDone(); }};
    if (!op->succeeded()) co_return;
    std::vector<engine::SceneHandle> scenes = ScenesMadeAfter(scenePath, newestBefore);
    if (scenes.empty()) co_return;
    auto unload = SceneManager::UnloadSceneAsync(scenes.front());
    co_await engine::WaitUntil{[&unload] { return unload->isDone(); }};
}

} // namespace

SceneController::PendingLoad::PendingLoad(std::shared_ptr<engine::AsyncOperation> op, std::string path,
                                          int newestBefore)
    : m_Op(std::move(op)), m_Path(std::move(path)), m_NewestBefore(newestBefore) {}

SceneController::PendingLoad::~PendingLoad() {
    if (!m_Op || (m_Op->isDone() && !m_Op->succeeded())) return;
    // Only on the host that is there: during the world's end the scene goes with everything else.
    Coroutines::StartCoroutineOnLiveHost(UnloadOnArrival(std::move(m_Op), std::move(m_Path), m_NewestBefore),
                                         "SceneController.UnloadAbandonedLoad");
}

void SceneController::PendingLoad::Release() { m_Op.reset(); }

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
    const int newestBefore = NewestSceneHandle();
    auto op = SceneManager::LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
    PendingLoad pending(op, scenePath, newestBefore);
    // The operation is done also when the load failed (the engine says why), so this ends.
    co_await engine::WaitUntil{[&op] { return op->isDone(); }};
    pending.Release();
    // The newest of its path: an abandoned load of the same scene may have arrived in the same frame.
    std::vector<engine::SceneHandle> made =
        op->succeeded() ? ScenesMadeAfter(scenePath, newestBefore) : std::vector<engine::SceneHandle>();
    engine::SceneHandle loaded = made.empty() ? engine::SceneHandle() : made.back();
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
