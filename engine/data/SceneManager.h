#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/data/AsyncOperation.h"
#include "engine/data/LoadSceneMode.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Loads, creates and unloads scenes. Scene names resolve to content/scenes/<Name>.json only.
/// Game code uses the static calls, which act on the current world's scene manager.
class SceneManager : public EngineSystem {
  public:
    /// The current world's scene manager (added on first use); null without a world.
    static SceneManager* Current();

    /// Replaces every loaded scene by `name` at the end of this frame; objects marked to survive stay.
    /// False (and an error line) when the name is refused. A scene that fails to load leaves the
    /// loaded scenes as they were.
    static bool LoadScene(const std::string& name);
    /// Starts a load that is done at the earliest in the next frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    /// Loads at once (start-up, tools, tests); an invalid handle when it fails.
    static SceneHandle LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneHandle scene);
    /// A new empty scene; invalid (and an error line) for an empty name or one already loaded.
    static SceneHandle CreateScene(const std::string& name);
    static SceneHandle GetActiveScene();
    /// New objects land in the active scene. False for an unloaded scene.
    static bool SetActiveScene(SceneHandle scene);
    static SceneHandle GetSceneByName(const std::string& name);
    /// By path ("scenes/Name.json") or by name; invalid when no such scene is loaded.
    static SceneHandle GetSceneByPath(const std::string& path);
    static int sceneCount();

    /// "Name", "Name.json", "scenes/Name.json" or "content/scenes/Name.json" to the scene's name;
    /// false with `error` for anything that could reach outside content/scenes.
    static bool ResolveSceneName(const std::string& nameOrPath, std::string& name, std::string& error);
    /// The scene path of a name, as scenes carry it: "scenes/Name.json".
    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

    void EndFrame(World& world) override;

  private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        SceneHandle scene;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* Load(World& world, const std::string& name, LoadSceneMode mode);

    std::vector<Request> m_Requests;
};

} // namespace engine
