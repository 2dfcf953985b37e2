/*
 * Builds objects around a transform that sits first in their component list, keeps their active
 * flags in step with the hierarchy, and finds objects by path or tag. The effective active flag is
 * stored, not worked out on each read, so a change is pushed down through the children, while
 * structural changes raise a stamp up through the ancestors. Both are done before the current
 * world is told of a change in activity or a new component, so its handlers see the finished
 * state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(CreationKey, const std::string& name) {
    SetName(name);
    auto t = Component::Create<Transform>();
    m_Transform = t.get();
    t->m_GameObject = this;
    t->m_Transform = m_Transform;
    t->m_IsTransform = true;
    // The transform takes index 0, which the destructor and ReplaceTransform rely on. It does not
    // pass through AttachComponent, so the world gets no attach call for it.
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() {
    Detach();
    // Components go before the transform so that their destructors can still read it.
    while (m_Components.size() > 1)
        m_Components.pop_back();
    m_Components.clear();
}

GameObject* GameObject::Create(const std::string& name) {
    World* w = World::Current();
    return w ? w->CreateGameObject(name) : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '" + name() + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    m_Layer = layer;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_Transform->parent();
    bool active = m_ActiveSelf && (!parent || parent->gameObject().m_ActiveInHierarchy);
    // The children's flags follow this one: unchanged here, unchanged below.
    if (active == m_ActiveInHierarchy) return;
    // Set before the recursion, because each child reads its parent's stored flag.
    m_ActiveInHierarchy = active;
    for (Transform* c : m_Transform->children())
        c->gameObject().RefreshActiveInHierarchy();
}

bool GameObject::destroyPendingInHierarchy() const {
    for (const Transform* t = m_Transform; t; t = t->parent())
        if (t->gameObject().m_DestroyPending) return true;
    return false;
}

// Raises the stamp of this object and each ancestor, so a change deep in a tree shows at its root
// too.
void GameObject::TouchStructure() {
    for (Transform* t = m_Transform; t; t = t->parent())
        ++t->gameObject().m_StructureStamp;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    RefreshActiveInHierarchy();
    TouchStructure();
    // The world is told even when the effective flag stayed the same, as when an object under an
    // inactive parent is switched on.
    if (World* w = World::Current()) w->OnActiveChanged(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Both back pointers are set before the world hears of the component, since its handlers may
    // reach for the object or its transform.
    raw->m_GameObject = this;
    raw->m_Transform = m_Transform;
    m_Components.push_back(std::move(component));
    TouchStructure();
    if (World* w = World::Current()) w->OnComponentAttached(*raw);
    return raw;
}

void GameObject::CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const {
    // An inactive object ends the whole branch: nothing below it can be active in the hierarchy.
    if (!includeInactive && !activeInHierarchy()) return;
    out.push_back(this);
    for (Transform* c : m_Transform->children())
        c->gameObject().CollectChildren(out, includeInactive);
}

void GameObject::CollectAncestors(std::vector<const GameObject*>& out, bool includeInactive) const {
    for (const Transform* t = m_Transform; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // An inactive object is skipped but the walk goes on, since its parent may still be
        // active.
        if (includeInactive || o.activeInHierarchy()) out.push_back(&o);
    }
}

// Matches the exact dynamic type; a type derived from the one asked for does not count.
bool GameObject::TransformIs(const std::type_info& type) const { return typeid(*m_Transform) == type; }

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = m_Transform;
    t->m_GameObject = this;
    t->m_IsTransform = true;
    // The placement is read now because the assignment to m_Components[0] below destroys the old
    // transform.
    t->TakePlacementFrom(*old);
    m_Transform = t.get();
    m_Components[0] = std::move(t);
    // Each component caches the transform's address, which would otherwise dangle; this also sets
    // the new transform's own pointer.
    for (auto& c : m_Components)
        c->m_Transform = m_Transform;
    TouchStructure();
}

namespace {
// Takes a name or a slash-separated path. For "/A/B/C" the head is "A", which must have no parent,
// and "B/C" is looked up below it. Without the leading slash, the head may sit at any depth.
GameObject* FindByPath(const std::string& path) {
    World* w = World::Current();
    if (!w) return nullptr;
    std::string p = path;
    bool rooted = !p.empty() && p[0] == '/';
    if (rooted) p = p.substr(1);
    size_t slash = p.find('/');
    std::string head = p.substr(0, slash);
    for (auto& scene : w->scenes()) {
        for (GameObject* go : scene->AllObjects()) {
            if (go->name() != head || !go->activeInHierarchy()) continue;
            if (rooted && go->transform().parent()) continue;
            if (slash == std::string::npos) return go;
            // A miss here does not end the search: another object with the same head name may hold
            // the rest of the path.
            if (Transform* t = go->transform().Find(p.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(const std::string& name) { return FindByPath(name); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
    World* w = World::Current();
    if (!w) return nullptr;
    // Scenes are searched in the world's order, and the first active match wins.
    for (auto& scene : w->scenes())
        for (GameObject* go : scene->AllObjects())
            if (go->CompareTag(tag) && go->activeInHierarchy()) return go;
    return nullptr;
}

// Gathers active matches from all of the world's scenes; the result is empty when there is no
// world.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World* w = World::Current();
    if (!w) return out;
    for (auto& scene : w->scenes())
        for (GameObject* go : scene->AllObjects())
            if (go->CompareTag(tag) && go->activeInHierarchy()) out.push_back(go);
    return out;
}

} // namespace engine
