#pragma once
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
}

namespace RizevOderer::Core {

/// Keeps one level scene beside the persistent scene: each load or creation unloads the previous level
/// scene first; the persistent scene is never unloaded. Scene paths resolve inside content/scenes only.
/// The routines belong to the controller; whoever runs them keeps the controller alive meanwhile. A load
/// whose routine is stopped before it took its scene (its machine freed) leaves nothing behind: the scene
/// is unloaded once it arrives, on the Coroutines host.
class SceneController {
  public:
    explicit SceneController(engine::SceneHandle neverUnloadScene)
        : m_LastScene(neverUnloadScene), m_NeverUnloadScene(neverUnloadScene) {}

    /// Unloads the last scene, then loads `scene` additively and makes it active. An empty name: the
    /// error "scene is invalid!" and nothing is unloaded; a scene that cannot be loaded: an error line,
    /// and the routine ends.
    engine::Routine LoadScene(std::string scene);
    /// Unloads the last scene, then creates an empty scene named `scene` and makes it active.
    engine::Routine LoadNewScene(std::string scene);
    /// Unloads the last scene unless it is the persistent one (or unloaded already).
    engine::Routine UnloadLastScene();

    engine::SceneHandle LastScene() const { return m_LastScene; }
    engine::SceneHandle NeverUnloadScene() const { return m_NeverUnloadScene; }
    /// Whether the last LoadScene or LoadNewScene ended without its scene.
    bool LastLoadFailed() const { return m_LastLoadFailed; }

    static constexpr const char* k_InvalidSceneError = "scene is invalid!";

  private:
    /// A load in flight inside LoadSceneAdditive. Destroyed before it is let go (the routine stopped),
    /// it unloads the scene the load brings once it arrives.
    class PendingLoad {
      public:
        PendingLoad(std::shared_ptr<engine::AsyncOperation> op, std::string path, int newestBefore);
        ~PendingLoad();
        PendingLoad(const PendingLoad&) = delete;
        PendingLoad& operator=(const PendingLoad&) = delete;
        /// The routine takes the scene itself.
        void Release();

      private:
        std::shared_ptr<engine::AsyncOperation> m_Op;
        std::string m_Path;
        int m_NewestBefore;
    };

    engine::Routine UnloadScene(engine::SceneHandle scene);
    engine::Routine LoadSceneAdditive(std::string scenePath);
    void LoadNewSceneAdditive(const std::string& sceneName);

    engine::SceneHandle m_LastScene;
    engine::SceneHandle m_NeverUnloadScene;
    bool m_LastLoadFailed = false;
};

} // namespace RizevOderer::Core
