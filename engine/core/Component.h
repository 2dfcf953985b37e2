#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Declares a component type's registered name once: `TypeName()` and the registration
/// (`TypeRegistry::RegisterComponent<T>()`) both read `k_TypeName`, so the two cannot drift apart.
#define BR_COMPONENT(Name)                                                                                             \
    static constexpr const char* k_TypeName = #Name;                                                                   \
    const char* TypeName() const override { return k_TypeName; }

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldVisitor;
struct Collision;

/// A behaviour attached to a GameObject. The engine calls its callbacks in the frame order.
class Component : public Object {
  public:
    Component();
    ~Component() override;

    /// Makes a component that the engine calls only for the callbacks T overrides (AddComponent and
    /// the type registry make components this way; one made otherwise gets every callback).
    template <class T, class... Args> static std::unique_ptr<T> Create(Args&&... args);
    /// Whether the engine calls this component for `callback`.
    bool Overrides(Callback callback) const { return (m_Callbacks & CallbackBit(callback)) != 0; }

    GameObject& gameObject() const { return *m_GameObject; }
    /// Its object's transform, kept here so that the many calls a frame need not visit the object.
    Transform& transform() const { return *m_Transform; }
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return m_Enabled; }
    /// Enabling or disabling calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The registered type name (for data files and messages).
    virtual const char* TypeName() const { return "Component"; }
    /// Lists the fields that scene data sets, by their member names.
    virtual void Fields(FieldVisitor&) {}
    /// Components that also run while a scene is edited (not playing) say so.
    virtual bool RunsInEditMode() const { return false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Runs the routine at once up to its first wait; it then resumes in the routine pass.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Engine bookkeeping.
    bool awoken() const { return m_Awoken; }
    bool started() const { return m_Started; }
    bool enableCalled() const { return m_EnableCalled; }
    long long creationOrder() const { return m_CreationOrder; }
    bool destroyPending() const { return m_DestroyPending; }
    /// This component, its object or an ancestor is destroyed at the end of the frame: it counts as gone.
    bool destroyPendingInHierarchy() const;

  private:
    friend class GameObject;
    friend class World;
    friend class CallbackList;
    static constexpr std::uint32_t k_NoSlot = ~std::uint32_t{0};
    GameObject* m_GameObject = nullptr;
    Transform* m_Transform = nullptr;
    CallbackMask m_Callbacks = k_AllCallbacks;
    /// This component's index in each of the world's callback lists.
    std::array<std::uint32_t, 4> m_ListSlots{k_NoSlot, k_NoSlot, k_NoSlot, k_NoSlot};
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false;
    bool m_StartQueued = false;
    bool m_DestroyPending = false;
    bool m_IsTransform = false;
    long long m_CreationOrder = 0;
};

/// The callbacks type T overrides, found at compile time: `&T::Update` has the type
/// `void (Component::*)()` exactly when T inherits Component's own empty one. An override that T
/// keeps private or protected cannot be named here and counts as an override, which is safe.
template <class T> constexpr CallbackMask CallbacksOf() {
    CallbackMask m = 0;
    if constexpr (!requires { requires std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>; })
        m |= CallbackBit(Callback::FixedUpdate);
    if constexpr (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; })
        m |= CallbackBit(Callback::Update);
    if constexpr (!requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; })
        m |= CallbackBit(Callback::LateUpdate);
    if constexpr (!requires { requires std::same_as<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>; })
        m |= CallbackBit(Callback::ApplicationFocus);
    if constexpr (!requires { requires std::same_as<decltype(&T::OnApplicationPause), void (Component::*)(bool)>; })
        m |= CallbackBit(Callback::ApplicationPause);
    if constexpr (!requires { requires std::same_as<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; })
        m |= CallbackBit(Callback::TriggerEnter);
    if constexpr (!requires {
                      requires std::same_as<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
                  })
        m |= CallbackBit(Callback::CollisionEnter);
    return m;
}

template <class T, class... Args> std::unique_ptr<T> Component::Create(Args&&... args) {
    static_assert(std::derived_from<T, Component>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*c).m_Callbacks = CallbacksOf<T>();
    return c;
}

} // namespace engine

#include "engine/core/GameObject.h"
