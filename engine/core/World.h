#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Rect.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class ComponentWatcher;

/// The running engine: scenes and their objects, the frame loop, time, routines and systems.
/// One world is current at a time (the game's, or a test's).
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Scenes.
    Scene& CreateScene(const std::string& name, const std::string& path = {});
    Scene* activeScene() const;
    /// New objects land in the active scene.
    bool SetActiveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_Scenes; }
    Scene* FindScene(int handle) const;
    Scene* FindSceneByName(const std::string& name) const;
    /// Destroys every object of the scene at once and forgets it; its handles go invalid.
    void UnloadSceneNow(Scene& scene);
    /// The scene that objects marked to survive scene loads move to.
    Scene& dontDestroyOnLoadScene();
    void DontDestroyOnLoad(GameObject& root);

    // Objects.
    GameObject* CreateGameObject(const std::string& name = "GameObject", Scene* scene = nullptr);
    void Destroy(Object* obj);
    void DestroyImmediate(Object* obj);
    /// Any component of type T on an active object (or any object when asked), in creation order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t objectCount() const;
    /// `watcher` hears of every component attached from now on, until Unwatch.
    void Watch(ComponentWatcher& watcher);
    void Unwatch(ComponentWatcher& watcher);

    /// While a batch is open, new components are not awoken; at its end every object made during
    /// it is awoken and enabled in creation order (whole template trees come to life together).
    class AwakeBatch {
      public:
        explicit AwakeBatch(World& w) : m_World(w) { ++m_World.m_BatchDepth; }
        ~AwakeBatch() { m_World.EndBatch(); }
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

      private:
        World& m_World;
    };

    // The frame.
    /// Runs one frame of `unscaledDt` seconds in the documented order.
    void RunFrame(float unscaledDt);
    /// Work to do at the very end of this frame (after pending destructions), e.g. a scene load.
    void AtEndOfFrame(std::function<void()> action);

    // Time.
    double time() const { return m_Time; }
    float deltaTime() const { return m_DeltaTime; }
    double unscaledTime() const { return m_UnscaledTime; }
    float unscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    double fixedTime() const { return m_FixedTime; }
    float fixedDeltaTime() const { return m_FixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { m_FixedDeltaTime = dt; }
    float timeScale() const { return m_TimeScale; }
    void SetTimeScale(float s) { m_TimeScale = s < 0.0f ? 0.0f : s; }
    long long frameCount() const { return m_FrameCount; }
    float maximumDeltaTime() const { return m_MaxDeltaTime; }
    void SetMaximumDeltaTime(float dt) { m_MaxDeltaTime = dt; }
    int targetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    bool inFixedStep() const { return m_InFixedStep; }

    RandomSource& random() { return m_Random; }

    /// Playing (the game runs) or editing (only components that run in editing mode get callbacks).
    bool isPlaying() const { return m_Playing; }
    void SetPlaying(bool playing) { m_Playing = playing; }

    // Application notifications, delivered to every component of every active object.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    bool hasFocus() const { return m_HasFocus; }
    bool paused() const { return m_Paused; }
    void RequestQuit() { m_QuitRequested = true; }
    bool quitRequested() const { return m_QuitRequested; }

    /// Screen (window drawable) size in pixels; the headless default is portrait 540 x 960.
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }
    /// Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height) {
        m_ScreenWidth = width < 1 ? 1 : width;
        m_ScreenHeight = height < 1 ? 1 : height;
    }
    /// The usable part of the screen in pixels, origin bottom-left: the whole screen unless one was set
    /// (a phone's notch and corners, or --safe-area on the desktop).
    Rect safeArea() const {
        return m_SafeArea ? *m_SafeArea
                          : Rect(0, 0, static_cast<float>(m_ScreenWidth), static_cast<float>(m_ScreenHeight));
    }
    void SetSafeArea(std::optional<Rect> area) { m_SafeArea = area; }

    // Routines.
    RoutineHandle StartRoutine(Component& host, Routine routine, std::string name);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component& host);
    size_t runningRoutineCount() const;

    // Systems, called in the order they were added.
    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        m_SystemIndex.push_back({std::type_index(typeid(T)), s.get()});
        m_Systems.push_back(std::move(s));
        return ref;
    }
    /// Puts `replacement` in the place of the system of type T, called in the same order; returns the
    /// one it replaced (null, and `replacement` is added last, when there was none). For a store that
    /// stands in for a while (the editor's test play).
    template <class T> std::unique_ptr<T> ReplaceSystem(std::unique_ptr<T> replacement) {
        T* old = GetSystem<T>();
        if (!old) {
            AddSystemPointer(std::type_index(typeid(T)), std::move(replacement));
            return nullptr;
        }
        for (auto& entry : m_SystemIndex)
            if (entry.second == old) entry.second = replacement.get();
        for (auto& s : m_Systems)
            if (s.get() == old) {
                (void)s.release(); // handed back below
                s = std::move(replacement);
                break;
            }
        return std::unique_ptr<T>(old);
    }
    template <class T> T* GetSystem() const {
        for (auto& [type, sys] : m_SystemIndex)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys);
        for (auto& s : m_Systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Engine bookkeeping called by GameObject, Component and Transform.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& go);
    void OnEnabledChanged(Component& c);
    void OnReparented(GameObject& go, bool wasActive);
    /// Brings a component's callbacks in line with its object's activity and its enabled flag.
    void RefreshComponent(Component& c);
    std::vector<Component*> AllComponents(bool includeInactive) const;

  private:
    void AddSystemPointer(std::type_index type, std::unique_ptr<EngineSystem> system) {
        m_SystemIndex.push_back({type, system.get()});
        m_Systems.push_back(std::move(system));
    }
    friend class AwakeBatch;
    void EndBatch();
    void BroadcastApplicationState(Callback callback, const std::function<void(Component&)>& notify);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunStarts();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void RefreshTree(GameObject& go);
    void Resume(const std::shared_ptr<detail::RoutineTask>& task);
    void Compact();
    Scene& EnsureActiveScene();
    void MoveToScene(GameObject& go, Scene& scene);

    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_ActiveScene = nullptr;
    Scene* m_DontDestroyScene = nullptr;
    int m_NextSceneHandle = 1;

    // Every component but transforms, and those that override each per-frame callback; all in
    // creation order. The slots index Component::m_ListSlots.
    CallbackList m_Components{0};
    CallbackList m_FixedUpdates{1};
    CallbackList m_Updates{2};
    CallbackList m_LateUpdates{3};
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<Ref<Object>> m_PendingDestroy;
    std::vector<std::function<void()>> m_EndOfFrame;
    int m_BatchDepth = 0;
    std::vector<Ref<GameObject>> m_BatchObjects;
    std::vector<ComponentWatcher*> m_Watchers;
    long long m_NextCreationOrder = 1;

    std::vector<std::shared_ptr<detail::RoutineTask>> m_Routines;
    long long m_NextRoutineOrder = 1;

    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::vector<std::pair<std::type_index, EngineSystem*>> m_SystemIndex;

    double m_Time = 0.0;
    float m_DeltaTime = 0.0f;
    double m_UnscaledTime = 0.0;
    float m_UnscaledDeltaTime = 0.0f;
    double m_FixedTime = 0.0;
    double m_Accumulator = 0.0;
    float m_FixedDeltaTime = 0.02f;
    float m_TimeScale = 1.0f;
    float m_MaxDeltaTime = 0.3333333f;
    long long m_FrameCount = 0;
    int m_TargetFrameRate = -1;
    bool m_InFixedStep = false;
    bool m_Playing = true;
    bool m_HasFocus = true;
    bool m_Paused = false;
    bool m_QuitRequested = false;
    int m_ScreenWidth = 540;
    int m_ScreenHeight = 960;
    std::optional<Rect> m_SafeArea;
    RandomSource m_Random;
    World* m_Previous = nullptr;
};

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : AllComponents(includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : AllComponents(includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

} // namespace engine
