/*
 * Clones a live object tree in two passes. CopyTree first makes the objects, transforms and
 * components and records which copy belongs to which original, then Clone copies the fields pair
 * by pair. Remap reads the shared map during that second pass, so a reference to something inside
 * the tree becomes a reference to its copy. The map and the pair list are cleared at the start of
 * each Clone, so one cloner can be used again.
 */
#include "engine/data/ObjectCloner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldTape.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent, Scene& scene) {
    m_Map.clear();
    m_Pairs.clear();
    GameObject* copy = CopyTree(original, parent, scene);
    // Fields are copied once every copy exists, so references inside the tree find their targets.
    for (auto& pair : m_Pairs) {
        Component* from = pair.first;
        Component* to = pair.second;
        FieldTape::Copy([from](FieldVisitor& v) { from->Fields(v); }, [to](FieldVisitor& v) { to->Fields(v); },
                        [this](Object* o) { return Remap(o); });
    }
    return copy;
}

// An object outside the tree is not in the map and comes back unchanged, so the copy shares it
// with the original. Null passes through the same way.
Object* ObjectCloner::Remap(Object* o) const {
    auto it = m_Map.find(o);
    return it == m_Map.end() ? o : it->second;
}

GameObject* ObjectCloner::CopyTree(const GameObject& src, Transform* parent, Scene& scene) {
    GameObject* go = m_World.CreateGameObject(src.name(), parent ? parent->gameObject().scene() : &scene);
    TypeRegistry& types = TypeRegistry::Instance();
    const Transform& st = src.transform();
    // The transform type is settled before parenting and before the map entry is made, because
    // use() returns the transform that the rest of this method must work on.
    std::string tname = types.TransformNameOf(st);
    Transform* tr = &go->transform();
    if (!tname.empty())
        if (const TypeRegistry::TransformType* tt = types.FindTransform(tname)) tr = &tt->use(*go);
    if (parent) tr->SetParent(parent, false);
    tr->SetLocalPosition(st.localPosition());
    tr->SetLocalRotation(st.localRotation());
    tr->SetLocalScale(st.localScale());
    go->SetTag(src.tag());
    go->SetLayer(src.layer());
    go->hideFlags = src.hideFlags;
    m_Map[&src] = go;
    m_Map[&st] = tr;
    m_Pairs.emplace_back(const_cast<Transform*>(&st), tr);
    for (auto& c : src.components()) {
        if (c.get() == &st) continue;
        std::string name = types.NameOf(*c);
        std::unique_ptr<Component> made = name.empty() ? nullptr : types.Create(name);
        if (!made) {
            Log::Error("Instantiate: component '" + std::string(c->TypeName()) + "' on '" + src.name() +
                       "' is not a registered type and is not copied");
            continue;
        }
        made->SetEnabled(c->enabled());
        Component* copy = go->AttachComponent(std::move(made));
        m_Map[c.get()] = copy;
        m_Pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : st.children())
        CopyTree(child->gameObject(), tr, scene);
    // Active state is set last, when this object's components and children are already attached.
    go->SetActive(src.activeSelf());
    return go;
}

} // namespace engine
