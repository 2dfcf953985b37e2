#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

enum class HideFlags : unsigned { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };

/// A node of the scene graph: a Transform, a list of components, a name, tag, layer and active flag.
class GameObject : public Object {
  public:
    /// Creates an object in the active scene (use World / Instantiate in game code).
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    Transform& transform() const { return *m_Transform; }
    Scene* scene() const { return m_Scene; }

    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    /// Layers are 0..31; other values are refused with an error-log line.
    void SetLayer(int layer);

    bool activeSelf() const { return m_ActiveSelf; }
    /// Its own flag and every ancestor's; kept up to date by SetActive and re-parenting, since the
    /// frame asks it of thousands of objects.
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    /// Changes the own flag; components below get OnEnable / OnDisable as the hierarchy changes.
    void SetActive(bool active);

    HideFlags hideFlags = HideFlags::None;
    bool dontDestroyOnLoad() const { return m_DontDestroyOnLoad; }

    /// Adds a component; on an active object it is awoken and enabled at once.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = Component::Create<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Self first, then children depth-first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Self first, then ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    /// First active object with this name in the loaded scenes ("a/b" walks children).
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    /// Replaces the plain Transform with a derived one (a RectTransform), keeping placement and children.
    template <class T> T& UseTransform() {
        // The exact type needs no walk of the class hierarchy: UI code asks this of every rect every frame.
        if (TransformIs(typeid(T))) return static_cast<T&>(*m_Transform);
        if (auto* t = dynamic_cast<T*>(m_Transform)) return *t;
        auto t = Component::Create<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return *raw;
    }

    /// Grows whenever what the component look-ups below this object (GetComponentInChildren and the
    /// like) can find changes: components added or removed, objects switched on or off, added, removed
    /// or reordered anywhere in its subtree. Its own activity in the hierarchy is not part of it. A
    /// look-up kept while this and activeInHierarchy() stay the same is still right.
    uint64_t structureStamp() const { return m_StructureStamp; }

    bool destroyPending() const { return m_DestroyPending; }
    /// This object or one of its ancestors is destroyed at the end of the frame: it counts as gone.
    bool destroyPendingInHierarchy() const;

    /// Only the world makes game objects.
    class CreationKey {
        friend class World;
        CreationKey() = default;
    };
    GameObject(CreationKey, const std::string& name);

  private:
    friend class World;
    friend class Scene;
    friend class Transform;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    /// The transform is exactly of this type (Transform is not complete where UseTransform is defined).
    bool TransformIs(const std::type_info& type) const;
    void CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const;
    void CollectAncestors(std::vector<const GameObject*>& out, bool includeInactive) const;
    /// Recomputes the cached flag from the parent's and passes a change on to the children.
    void RefreshActiveInHierarchy();
    /// The subtree of this object and of each of its ancestors changed.
    void TouchStructure();

    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    Scene* m_Scene = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    uint64_t m_StructureStamp = 1;
    bool m_DontDestroyOnLoad = false;
    bool m_DestroyPending = false;
    bool m_Dying = false;
    bool m_InBatch = false;
    /// Slot in its scene's object list, so that removal needs no search.
    size_t m_SceneIndex = 0;
};

} // namespace engine

namespace engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectChildren(objs, includeInactive);
    for (const GameObject* o : objs)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectChildren(objs, includeInactive);
    std::vector<T*> out;
    for (const GameObject* o : objs)
        for (T* t : o->GetComponents<T>())
            out.push_back(t);
    return out;
}
template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectAncestors(objs, includeInactive);
    for (const GameObject* o : objs)
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return m_GameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine

#include "engine/core/Transform.h"
