/*
 * Turns scene names into files under the content root and keeps the world's loaded scenes in step
 * with what game code asks for. LoadScene, LoadSceneAsync and UnloadSceneAsync only check their
 * input and queue a request in m_Requests; EndFrame takes the whole queue, runs it in order and
 * finishes the operations that callers hold. LoadSceneNow skips the queue and calls Load directly.
 * Load builds the new scene next to the old ones and removes those only after the build has
 * succeeded.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneBuilder.h"

#include <filesystem>

namespace engine {

namespace {
// The world makes the scene of surviving objects on demand under this name; asking the world for it
// would create it.
bool IsSurvivorScene(const Scene& s) { return s.name() == "DontDestroyOnLoad"; }
} // namespace

SceneManager* SceneManager::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* s = w->GetSystem<SceneManager>()) return s;
    return &w->AddSystem<SceneManager>();
}

// Strips the optional prefixes and the extension, then checks what is left:
// "content/scenes/Main.json" becomes "scenes/Main.json", "Main.json" and at last "Main". `name` is
// written only on success.
bool SceneManager::ResolveSceneName(const std::string& nameOrPath, std::string& name, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "scene name '" + nameOrPath + "' is refused: " + why;
        return false;
    };
    std::string n = nameOrPath;
    if (n.empty()) return refuse("it is empty");
    if (n[0] == '/' || n[0] == '\\' || (n.size() > 1 && n[1] == ':')) return refuse("it is an absolute path");
    // "content/" has to go first, since "scenes/" is only recognised at the start of the string.
    if (n.rfind("content/", 0) == 0) n = n.substr(8);
    if (n.rfind("scenes/", 0) == 0) n = n.substr(7);
    if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) n = n.substr(0, n.size() - 5);
    if (n.find("..") != std::string::npos) return refuse("it contains ..");
    if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos)
        return refuse("it contains a path separator");
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and count as control characters.
    for (char c : n)
        if (static_cast<unsigned char>(c) < 0x20) return refuse("it contains a control character");
    // Input such as "scenes/" passes the first empty check and only becomes empty through the
    // stripping.
    if (n.empty() || n == ".") return refuse("it names no scene");
    name = n;
    return true;
}

Scene* SceneManager::Load(World& world, const std::string& name, LoadSceneMode mode) {
    AssetRegistry* assets = AssetRegistry::Current();
    std::string path = ScenePath(name);
    DataReport report(path);
    std::optional<Json> file = JsonFile::Read((std::filesystem::path(assets->contentRoot()) / path).string(), report);
    if (!file) {
        Log::Error("Scene '" + name + "' could not be loaded");
        return nullptr;
    }
    Scene* previousActive = world.activeScene();
    Scene& scene = world.CreateScene(name, path);
    {
        // The batch stays open while the old scenes go, so the new scene's Awake calls come after
        // every OnDestroy of the scenes it replaces.
        World::AwakeBatch batch(world);
        SceneBuilder builder(world, scene);
        if (!builder.BuildScene(*file, report)) {
            // The builder undoes its own work while the scene still exists; only then is the scene
            // itself unloaded.
            builder.Rollback();
            world.UnloadSceneNow(scene);
            if (previousActive && world.FindScene(previousActive->handle())) world.SetActiveScene(*previousActive);
            Log::Error("Scene '" + name + "' was refused; the loaded scenes stay as they were");
            return nullptr;
        }
        if (mode == LoadSceneMode::Single) {
            // Handles are collected first so that unloading does not change the list being walked.
            // Each is looked up again because a scene may be gone by the time its turn comes.
            std::vector<int> others;
            for (auto& s : world.scenes())
                if (s.get() != &scene && !IsSurvivorScene(*s)) others.push_back(s->handle());
            for (int h : others)
                if (Scene* s = world.FindScene(h)) world.UnloadSceneNow(*s);
            world.SetActiveScene(scene);
        }
    }
    return &scene;
}

// True means the request was queued, not that the scene loaded. It carries no operation, so a
// later failure shows only in the log.
bool SceneManager::LoadScene(const std::string& name) {
    SceneManager* sm = Current();
    std::string resolved, error;
    if (!sm || !ResolveSceneName(name, resolved, error)) {
        Log::Error(sm ? error : "LoadScene: there is no world");
        return false;
    }
    sm->m_Requests.push_back({Request::Kind::Load, resolved, LoadSceneMode::Single, {}, nullptr});
    return true;
}

// The result is never null: a refused request returns an operation that has already finished as
// failed.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    SceneManager* sm = Current();
    std::string resolved, error;
    if (!sm || !ResolveSceneName(path, resolved, error)) {
        Log::Error(sm ? error : "LoadSceneAsync: there is no world");
        op->Finish(false);
        return op;
    }
    sm->m_Requests.push_back({Request::Kind::Load, resolved, mode, {}, op});
    return op;
}

SceneHandle SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    SceneManager* sm = Current();
    std::string resolved, error;
    if (!sm || !ResolveSceneName(name, resolved, error)) {
        Log::Error(sm ? error : "LoadSceneNow: there is no world");
        return {};
    }
    // Runs inside the caller's call, ahead of requests still waiting in the queue.
    Scene* s = sm->Load(*World::Current(), resolved, mode);
    return s ? SceneHandle(s->handle()) : SceneHandle();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(SceneHandle scene) {
    auto op = std::make_shared<AsyncOperation>();
    SceneManager* sm = Current();
    if (!sm || !scene.IsValid()) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        op->Finish(false);
        return op;
    }
    // The mode is only a filler here; EndFrame looks at the kind before it looks at the mode.
    sm->m_Requests.push_back({Request::Kind::Unload, {}, LoadSceneMode::Additive, scene, op});
    return op;
}

SceneHandle SceneManager::CreateScene(const std::string& name) {
    World* w = World::Current();
    if (!w) return {};
    if (name.empty()) {
        Log::Error("CreateScene: a scene needs a name");
        return {};
    }
    if (w->FindSceneByName(name)) {
        Log::Error("CreateScene: a scene named '" + name + "' is already loaded");
        return {};
    }
    return SceneHandle(w->CreateScene(name).handle());
}

SceneHandle SceneManager::GetActiveScene() {
    World* w = World::Current();
    Scene* s = w ? w->activeScene() : nullptr;
    return s ? SceneHandle(s->handle()) : SceneHandle();
}

bool SceneManager::SetActiveScene(SceneHandle scene) {
    World* w = World::Current();
    Scene* s = scene.Get();
    if (!w || !s) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    // A single-mode load leaves this scene in place, so new objects landing in it would outlive
    // the scene they were meant for.
    if (IsSurvivorScene(*s)) {
        Log::Error("SetActiveScene: the scene of surviving objects cannot be the active scene");
        return false;
    }
    return w->SetActiveScene(*s);
}

SceneHandle SceneManager::GetSceneByName(const std::string& name) {
    World* w = World::Current();
    Scene* s = w ? w->FindSceneByName(name) : nullptr;
    return s ? SceneHandle(s->handle()) : SceneHandle();
}

SceneHandle SceneManager::GetSceneByPath(const std::string& path) {
    World* w = World::Current();
    std::string name, error;
    // A refused name counts as not found; the reason in `error` is dropped without a log line.
    if (!w || !ResolveSceneName(path, name, error)) return {};
    for (auto& s : w->scenes())
        if (s->path() == ScenePath(name)) return SceneHandle(s->handle());
    return {};
}

// Counts the scene of surviving objects too, once the world has made it.
int SceneManager::sceneCount() {
    World* w = World::Current();
    return w ? static_cast<int>(w->scenes().size()) : 0;
}

void SceneManager::EndFrame(World& world) {
    // Requests made while these run (an Awake of the new scene asking for another load) wait for the
    // next frame.
    std::vector<Request> requests = std::move(m_Requests);
    // A moved-from vector is valid but its content is unspecified; clearing makes sure the queue
    // starts empty.
    m_Requests.clear();
    // The size stands for "no single-mode load". With single A, additive B, single C the value
    // becomes 2: A finishes as failed, B loads, and C then replaces B as well.
    size_t lastSingle = requests.size();
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].kind == Request::Kind::Load && requests[i].mode == LoadSceneMode::Single) lastSingle = i;
    for (size_t i = 0; i < requests.size(); ++i) {
        Request& r = requests[i];
        if (r.kind == Request::Kind::Unload) {
            // The handle is resolved again here because an earlier request or other code may have
            // unloaded the scene since it was queued.
            Scene* s = r.scene.Get();
            if (s)
                world.UnloadSceneNow(*s);
            else
                Log::Error("UnloadSceneAsync: the scene was already unloaded");
            // `s` may point to a destroyed scene by now; it is only compared with null.
            r.op->Finish(s != nullptr);
            continue;
        }
        // Of several single-mode loads in one frame only the last one is applied.
        if (r.mode == LoadSceneMode::Single && i != lastSingle) {
            if (r.op) r.op->Finish(false);
            continue;
        }
        Scene* s = Load(world, r.name, r.mode);
        if (r.op) r.op->Finish(s != nullptr);
    }
}

} // namespace engine
