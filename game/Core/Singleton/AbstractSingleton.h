#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace RizevOderer::Core {

/// Base of the framework's single-instance components (`class UIManager : public AbstractSingleton<UIManager>`).
/// T needs a BR_COMPONENT name: an instance made on demand carries an object named after it.
template <class T> class AbstractSingleton : public engine::Component {
  public:
    /// The registered instance; when there is none (or it is destroyed), the first live active T in the
    /// loaded scenes, else a new object named after T carrying a new T. Null only without a world.
    static T* Instance() {
        if (IsLive(s_Instance.Get())) return s_Instance.Get();
        s_Instance.Reset();
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        for (T* found : world->template FindObjectsOfType<T>())
            if (IsLive(found)) {
                s_Instance = found;
                return found;
            }
        engine::GameObject* go = world->CreateGameObject(T::k_TypeName);
        // The component's own creation step registers it (it is the first); assigning here covers an
        // object that wakes later (made during a scene load's batch).
        T* made = go->template AddComponent<T>();
        s_Instance = made;
        return made;
    }

    /// The registered live instance, or null; never searches or creates (for per-frame look-ups by code
    /// that must not bring one into being).
    static T* Registered() { return IsLive(s_Instance.Get()) ? s_Instance.Get() : nullptr; }

  protected:
    /// The creation step: a second live instance destroys its own object. The instance the accessor has
    /// already registered is this very component when the accessor found it before it woke; it stays.
    void Awake() override {
        T* registered = s_Instance.Get();
        if (IsLive(registered) && registered != static_cast<T*>(this)) {
            engine::Object::Destroy(&gameObject());
            return;
        }
        s_Instance = static_cast<T*>(this);
    }

    /// Whether this component is the registered instance (false for a duplicate that is going away).
    bool IsRegisteredInstance() const { return s_Instance.Get() == static_cast<const T*>(this); }

  private:
    /// An instance on its way out (itself, its object or any ancestor destroyed) is no instance: a level torn
    /// down and rebuilt in one frame hands over to the new one.
    static bool IsLive(const T* t) { return t && !t->destroyPendingInHierarchy(); }

    static inline engine::Ref<T> s_Instance;
};

} // namespace RizevOderer::Core
