/*
 * Turns live object trees into JSON in two passes. The constructor first walks the trees and
 * records a path for every object in m_Paths; Write then recurses through the same trees and hands
 * each transform and component to a FieldWriter, which is given callbacks for references and
 * assets. Because all paths exist before writing starts, a reference may point to an object that
 * is written later.
 */
#include "engine/data/SceneWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

SceneWriter::SceneWriter(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        Name(*r, r->name());
}

// Paths start with the root's own name: a child "Wheel" of the root "Car" is stored as
// "Car/Wheel".
void SceneWriter::Name(const GameObject& go, const std::string& path) {
    m_Paths[&go] = path;
    for (Transform* c : go.transform().children())
        Name(c->gameObject(), path + "/" + c->gameObject().name());
}

Json SceneWriter::WriteScene(const Scene& scene) {
    SceneWriter w(scene.GetRootGameObjects());
    Json file = Json::object();
    // Created up front, so a scene without roots still gets an empty "objects" array, whereas
    // Write omits empty "components" and "children".
    file["objects"] = Json::array();
    for (GameObject* r : scene.GetRootGameObjects())
        if (!r->destroyPending()) file["objects"].push_back(w.Write(*r));
    return file;
}

Json SceneWriter::WriteObject(const GameObject& root) {
    // The cast only fits the constructor's parameter type; Name and Write take the object as
    // const.
    SceneWriter w({const_cast<GameObject*>(&root)});
    return w.Write(root);
}

Json SceneWriter::PathOf(Object* target) const {
    GameObject* go = dynamic_cast<GameObject*>(target);
    auto* comp = dynamic_cast<Component*>(target);
    if (comp) go = &comp->gameObject();
    auto it = go ? m_Paths.find(go) : m_Paths.end();
    if (it == m_Paths.end()) {
        Log::Warning("Writing objects: a reference to '" + target->name() +
                     "' points outside them and is written as null");
        return Json();
    }
    // An object and its transform share the plain path string. Any other component needs its type
    // name as well, since the path alone does not say which component is meant.
    if (!comp || dynamic_cast<Transform*>(comp)) return it->second;
    Json j = Json::object();
    j["path"] = it->second;
    j["component"] = TypeRegistry::Instance().NameOf(*comp);
    return j;
}

// Values equal to the defaults (tag "Untagged", layer 0, active, enabled) are left out to keep the
// file short.
Json SceneWriter::Write(const GameObject& go) {
    TypeRegistry& types = TypeRegistry::Instance();
    Json j = Json::object();
    j["name"] = go.name();
    if (go.tag() != "Untagged") j["tag"] = go.tag();
    if (go.layer() != 0) j["layer"] = go.layer();
    if (!go.activeSelf()) j["active"] = false;
    auto refs = [this](Object* o) { return PathOf(o); };
    auto assets = [](const std::shared_ptr<Object>& a) -> Json {
        // A template knows its own path, so the registry is asked only for other assets and for
        // templates without one.
        if (auto* t = dynamic_cast<Template*>(a.get()); t && !t->path().empty()) return t->path();
        AssetRegistry* r = AssetRegistry::Current();
        std::string p = r ? r->PathOf(*a) : std::string();
        if (p.empty()) {
            Log::Warning("Writing objects: asset '" + a->name() + "' has no path and is written as null");
            return Json();
        }
        return p;
    };
    Transform& t = go.transform();
    Json tj = Json::object();
    Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    float pv[3] = {p.x, p.y, p.z}, ev[3] = {e.x, e.y, e.z}, sv[3] = {s.x, s.y, s.z};
    tj["position"] = FieldWriter::Array(pv, 3);
    tj["rotation"] = FieldWriter::Array(ev, 3);
    tj["scale"] = FieldWriter::Array(sv, 3);
    {
        // The inner scope ends the writer, which works on `tj`, before `tj` is moved into `j`.
        FieldWriter fw(tj, go.name() + " transform", refs, assets);
        t.Fields(fw);
    }
    // A plain Transform has no registered name, so an empty result selects the "transform" key.
    j[types.TransformNameOf(t).empty() ? "transform" : "rectTransform"] = std::move(tj);
    Json comps = Json::array();
    for (auto& c : go.components()) {
        // The transform has already been written under its own key.
        if (c.get() == &t) continue;
        std::string name = types.NameOf(*c);
        if (name.empty()) {
            Log::Error("Writing '" + go.name() + "': component '" + c->TypeName() + "' is not registered; left out");
            continue;
        }
        Json cj = Json::object();
        cj["type"] = name;
        if (!c->enabled()) cj["enabled"] = false;
        FieldWriter fw(cj, go.name() + " " + name, refs, assets);
        c->Fields(fw);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* c : t.children())
        children.push_back(Write(c->gameObject()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

} // namespace engine
