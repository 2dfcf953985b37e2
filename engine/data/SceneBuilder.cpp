/*
 * Turns parsed scene and template JSON into live game objects, in two phases. The first walks the
 * JSON recursively, creating objects, setting their properties and attaching components, while
 * references and event calls found in fields are queued in a Scope. The second, Bind, resolves
 * that queue by object name once the scope's whole tree exists, so data may refer to objects that
 * come later in it. Each template expansion has a Scope of its own and is bound before the
 * surrounding file changes the copy. Problems go to a DataReport and the walk mostly carries on,
 * so one pass can show several mistakes.
 */
#include "engine/data/SceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/PersistentEvent.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace engine {

namespace {
// These sets list what each kind of entry may hold; CheckKeys reports the rest. A new key must be
// added here as well as in the code that reads it.
const std::set<std::string> k_ObjectKeys = {"name",      "tag",           "layer",      "active",
                                            "transform", "rectTransform", "components", "children"};
// An instance takes the plain object's keys plus "template" and "overrides".
const std::set<std::string> k_InstanceKeys = {"template",  "name",          "tag",        "layer",    "active",
                                              "transform", "rectTransform", "components", "children", "overrides"};
// No "children" here: an override changes an object that the template made, it does not add
// objects below it.
const std::set<std::string> k_OverrideKeys = {"name",      "tag",           "layer",     "active",
                                              "transform", "rectTransform", "components"};
// ApplyTransform reads these three itself and passes them to ReadFields as reserved.
const std::set<std::string> k_TransformKeys = {"position", "rotation", "scale"};

// Reports each unknown key under its own path and does not stop the build. The value must be an
// object, since a JSON iterator has no key() otherwise; callers check that first.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const std::string& path, DataReport& report,
               const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            report.Error(DataReport::Member(path, it.key()),
                         std::string("unknown ") + what + " key '" + it.key() + "'");
}

// Splits on '/', keeping empty parts: "Arm/Hand" gives "Arm" and "Hand", "a//b" gives "a", "" and
// "b". The result has at least one part, even for an empty string.
std::vector<std::string> SplitPath(const std::string& p) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = p.find('/', start);
        // For "Arm/Hand" the first slash is at 3, so the part is substr(0, 3) and start becomes 4;
        // the next search finds no slash and the rest of the string is the last part.
        parts.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Matches the registered name or the component's own TypeName(), though the bare word "Component"
// counts only as a registered name. The first match in component order wins, so a second component
// of the same type can't be reached by name.
Component* FindComponentByName(GameObject& go, const std::string& typeName) {
    for (auto& c : go.components())
        if (TypeRegistry::Instance().NameOf(*c) == typeName || (typeName == c->TypeName() && typeName != "Component"))
            return c.get();
    return nullptr;
}

/// A readable name for a reference field's type in messages.
std::string TypeLabel(const std::type_info* t) {
    if (!t) return "object";
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which is why the pointer frees it with std::free.
    // If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t->name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : t->name();
    size_t colon = n.rfind("::");
    // Drops the namespaces: in "engine::Transform" the last "::" is at 6, so the label is
    // substr(8), "Transform".
    return colon == std::string::npos ? n : n.substr(colon + 2);
}
} // namespace

// World and scene are kept as references, so both must outlive the builder.
SceneBuilder::SceneBuilder(World& world, Scene& scene) : m_World(world), m_Scene(scene) {}

// Goes from the newest object to the oldest. The entries are Refs, so one whose object is already
// gone gives null and is skipped.
void SceneBuilder::Rollback() {
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (GameObject* go = it->Get()) m_World.DestroyImmediate(go);
    m_Made.clear();
}

// Both kinds of entry get their objects here, so the count covers template copies too. A child
// goes into its parent's scene, which need not be the builder's own.
GameObject* SceneBuilder::NewObject(const std::string& name, Transform* parent) {
    ++m_ObjectCount;
    GameObject* go = m_World.CreateGameObject(name, parent ? parent->gameObject().scene() : &m_Scene);
    if (parent)
        go->transform().SetParent(parent, false);
    else
        m_Made.emplace_back(go);
    return go;
}

// A wrong outer shape ends the build at once. After that a bad object is reported and its siblings
// are still built. The result reflects the whole report, so an error already in it on entry also
// gives false.
bool SceneBuilder::BuildScene(const Json& file, DataReport& report) {
    if (!file.is_object()) {
        report.Error("", "a scene file holds an object {\"objects\": [...]}, got " + FieldReader::TypeOf(file));
        return false;
    }
    CheckKeys(file, {"objects"}, "", report, "scene");
    auto objects = file.find("objects");
    if (objects == file.end() || !objects->is_array()) {
        report.Error("objects", "expected a list of objects");
        return false;
    }
    Scope scope{report, {}, {}, {}};
    for (size_t i = 0; i < objects->size(); ++i) {
        GameObject* go = BuildObject((*objects)[i], DataReport::Index("objects", i), nullptr, scope, 1);
        if (go) scope.roots.push_back(go);
    }
    // Must come after the loop: a reference in the first object may name the last one, and Resolve
    // searches the roots gathered above.
    Bind(scope);
    return report.ok();
}

// Expands the template at the top level, with an empty JSON path and depth 1. Expand can return a
// root despite errors, so the report decides whether the caller gets it.
GameObject* SceneBuilder::BuildTemplate(const Template& t, Transform* parent, DataReport& report) {
    GameObject* root = Expand(t, parent, report, "", 1);
    return report.ok() ? root : nullptr;
}

// Builds one copy of a template in a fresh Scope whose single root is the copy's root. References
// inside the template therefore resolve within this copy, even when the scene holds several copies
// with equal names.
GameObject* SceneBuilder::Expand(const Template& t, Transform* parent, DataReport& outer, const std::string& path,
                                 int depth) {
    // The stack holds the paths of the templates being expanded right now. The same template may
    // appear many times side by side; it is refused only inside itself.
    if (std::find(m_TemplateStack.begin(), m_TemplateStack.end(), t.path()) != m_TemplateStack.end()) {
        std::string chain;
        for (auto& s : m_TemplateStack)
            chain += s + " -> ";
        outer.Error(path, "template cycle: " + chain + t.path());
        return nullptr;
    }
    DataReport own(t.path().empty() ? "(template)" : t.path());
    // Building a template by itself reports into its own file; an instance inside another file
    // reports the template's problems under the template's name and one line in the outer file.
    DataReport& report = t.path() == outer.file() ? outer : own;
    m_TemplateStack.push_back(t.path());
    Scope scope{report, {}, {}, {}};
    // The root takes the depth of the place it fills, so the nesting limit runs on through
    // templates: an instance at depth 3 gives a template root at 3 and children at 4.
    GameObject* root = BuildObject(t.root(), "", parent, scope, depth);
    if (root) scope.roots.push_back(root);
    // Binding happens before the caller applies the instance's changes. A template reference to
    // "Door/Handle" still works when the instance renames its root from "Door" to "FrontDoor".
    Bind(scope);
    m_TemplateStack.pop_back();
    if (&report != &outer && !report.ok()) outer.Error(path, "template '" + t.path() + "' has errors (see above)");
    // The root is returned even when the template had errors, so the instance's own keys are still
    // checked and reported in the same pass.
    return root;
}

// Checks shape and limits before anything is created, so null means that no object was made for
// this entry, except where an instance fails further down. Children come last and recurse through
// AddChildren.
GameObject* SceneBuilder::BuildObject(const Json& j, const std::string& path, Transform* parent, Scope& scope,
                                      int depth) {
    DataReport& report = scope.report;
    if (!j.is_object()) {
        report.Error(path, "expected an object, got " + FieldReader::TypeOf(j));
        return nullptr;
    }
    // Roots start at depth 1, so level 64 is still built and level 65 is refused. This also bounds
    // the recursion.
    if (depth > k_MaxObjectDepth) {
        report.Error(path, "objects nested deeper than " + std::to_string(k_MaxObjectDepth) + " levels");
        return nullptr;
    }
    if (m_ObjectCount >= k_MaxObjects) {
        // Reported once; the build stops growing from here on.
        if (m_ObjectCount++ == k_MaxObjects)
            report.Error(path, "more than " + std::to_string(k_MaxObjects) + " objects (templates nested in copies)");
        return nullptr;
    }
    if (j.contains("template")) return BuildInstance(j, path, parent, scope, depth);
    CheckKeys(j, k_ObjectKeys, path, report, "object");
    GameObject* go = NewObject("GameObject", parent);
    ApplyProperties(*go, j, path, scope);
    if (auto c = j.find("components"); c != j.end())
        AddComponents(*go, *c, DataReport::Member(path, "components"), scope);
    if (auto c = j.find("children"); c != j.end())
        AddChildren(*go, *c, DataReport::Member(path, "children"), scope, depth);
    return go;
}

// Creates no object itself: the template's root becomes the instance. The order is the template's
// content, then the instance's properties, extra components, extra children and finally overrides,
// so later steps change what earlier ones set.
GameObject* SceneBuilder::BuildInstance(const Json& j, const std::string& path, Transform* parent, Scope& scope,
                                        int depth) {
    DataReport& report = scope.report;
    CheckKeys(j, k_InstanceKeys, path, report, "template instance");
    // The const operator[] needs the key to exist; BuildObject has already found it.
    const Json& ref = j["template"];
    std::string tpath = DataReport::Member(path, "template");
    if (!ref.is_string()) {
        report.Error(tpath, "expected a template path, got " + FieldReader::TypeOf(ref));
        return nullptr;
    }
    std::string key, why;
    // The normalised key serves both the cycle check and the load, so the check does not depend on
    // how the file spelled the path.
    if (!AssetRegistry::NormalizePath(ref.get<std::string>(), key, why)) {
        report.Error(tpath, why);
        return nullptr;
    }
    // Tested before the load, so the error lands on this instance's "template" key and the
    // registry isn't asked for a template that is still being expanded.
    if (std::find(m_TemplateStack.begin(), m_TemplateStack.end(), key) != m_TemplateStack.end()) {
        std::string chain;
        for (auto& s : m_TemplateStack)
            chain += s + " -> ";
        report.Error(tpath, "template cycle: " + chain + key);
        return nullptr;
    }
    AssetRegistry* assets = AssetRegistry::Current();
    std::shared_ptr<Template> t = assets ? assets->LoadTemplate(key, report.Where(tpath)) : nullptr;
    if (!t) {
        // The registry's line already begins with this file and path.
        if (assets)
            report.Failed();
        else
            report.Error(tpath, "template '" + key + "' could not be loaded: no asset registry");
        return nullptr;
    }
    GameObject* root = Expand(*t, parent, report, path, depth);
    if (!root) return nullptr;
    ApplyProperties(*root, j, path, scope);
    if (auto c = j.find("components"); c != j.end())
        AddComponents(*root, *c, DataReport::Member(path, "components"), scope);
    if (auto c = j.find("children"); c != j.end())
        AddChildren(*root, *c, DataReport::Member(path, "children"), scope, depth);
    // Last, so that an override path can also reach children this instance has just added.
    if (auto o = j.find("overrides"); o != j.end())
        ApplyOverrides(*root, *o, DataReport::Member(path, "overrides"), scope);
    return root;
}

// Shared by objects, instances and overrides. A missing key leaves the current value alone, which
// lets an instance keep what its template set. A bad value is reported and the other properties
// are still applied.
void SceneBuilder::ApplyProperties(GameObject& go, const Json& j, const std::string& path, Scope& scope) {
    DataReport& report = scope.report;
    if (auto n = j.find("name"); n != j.end()) {
        if (n->is_string())
            go.SetName(n->get<std::string>());
        else
            report.Error(DataReport::Member(path, "name"), "expected a string, got " + FieldReader::TypeOf(*n));
    }
    if (auto t = j.find("tag"); t != j.end()) {
        if (t->is_string())
            go.SetTag(t->get<std::string>());
        else
            report.Error(DataReport::Member(path, "tag"), "expected a string, got " + FieldReader::TypeOf(*t));
    }
    if (auto l = j.find("layer"); l != j.end()) {
        int layer = 0;
        std::string lp = DataReport::Member(path, "layer");
        if (FieldReader::ReadInt(*l, lp, report, layer)) {
            // Both ends are allowed: 0 and 31 are set, while -1 and 32 are reported and the old
            // layer stays.
            if (layer < 0 || layer > 31)
                report.Error(lp, "layer " + std::to_string(layer) + " is out of range 0..31");
            else
                go.SetLayer(layer);
        }
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            go.SetActive(a->get<bool>());
        else
            report.Error(DataReport::Member(path, "active"), "expected true or false, got " + FieldReader::TypeOf(*a));
    }
    bool plain = j.contains("transform"), rect = j.contains("rectTransform");
    // With both keys present neither is applied, as there is no rule for which should win.
    if (plain && rect)
        report.Error(path, "an object has either \"transform\" or \"rectTransform\", not both");
    else if (plain)
        ApplyTransform(go, j["transform"], DataReport::Member(path, "transform"), "transform", scope);
    else if (rect)
        ApplyTransform(go, j["rectTransform"], DataReport::Member(path, "rectTransform"), "rectTransform", scope);
}

void SceneBuilder::ApplyTransform(GameObject& go, const Json& t, const std::string& path, const char* key,
                                  Scope& scope) {
    DataReport& report = scope.report;
    if (!t.is_object()) {
        report.Error(path, "expected an object {\"position\", \"rotation\", \"scale\"}, got " + FieldReader::TypeOf(t));
        return;
    }
    Transform* tr = &go.transform();
    if (std::string(key) == "rectTransform") {
        const TypeRegistry::TransformType* rt = TypeRegistry::Instance().FindTransform("RectTransform");
        if (!rt) {
            report.Error(path, "RectTransform is not a registered type");
            return;
        }
        // Everything below writes through the transform that use() returns, so tr must be replaced
        // before any value is set.
        tr = &rt->use(go);
    }
    // One buffer serves all three reads. It is used only after ReadFloats succeeds, so a missing
    // or bad entry leaves that part of the transform as it was.
    float v[3];
    if (auto p = t.find("position");
        p != t.end() && FieldReader::ReadFloats(*p, DataReport::Member(path, "position"), report, v, 3))
        tr->SetLocalPosition({v[0], v[1], v[2]});
    // Rotation is written in the data as three Euler angles and converted to a quaternion here.
    if (auto r = t.find("rotation");
        r != t.end() && FieldReader::ReadFloats(*r, DataReport::Member(path, "rotation"), report, v, 3))
        tr->SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
    if (auto s = t.find("scale");
        s != t.end() && FieldReader::ReadFloats(*s, DataReport::Member(path, "scale"), report, v, 3))
        tr->SetLocalScale({v[0], v[1], v[2]});
    // Fields the transform type declares itself are read from the same JSON object, next to the
    // three keys handled above.
    ReadFields(
        *tr, [tr](FieldVisitor& fv) { tr->Fields(fv); }, t, path, k_TransformKeys, scope);
}

// Runs a field walk over one JSON object. The walk already knows its target, so the first
// parameter is unnamed. Assets are loaded during the walk, while references and events are moved
// to the scope for Bind; the target must stay alive until then.
void SceneBuilder::ReadFields(Object&, const std::function<void(FieldVisitor&)>& walk, const Json& j,
                              const std::string& path, std::set<std::string> reserved, Scope& scope) {
    FieldReader::Options options;
    options.reserved = std::move(reserved);
    DataReport& report = scope.report;
    // The lambda holds the report by reference, which works because the reader that owns it ends
    // with this call while the report lives on in the caller.
    options.assets = [&report](const std::string& assetPath, const std::string& jsonPath) -> std::shared_ptr<Object> {
        AssetRegistry* assets = AssetRegistry::Current();
        std::shared_ptr<Object> a = assets ? assets->Load(assetPath, report.Where(jsonPath)) : nullptr;
        // The registry's line already begins with this file and path.
        if (!a && assets)
            report.Failed();
        else if (!a)
            report.Error(jsonPath, "asset '" + assetPath + "' could not be loaded: no asset registry");
        return a;
    };
    FieldReader reader(j, path, report, std::move(options));
    walk(reader);
    reader.Finish();
    for (auto& r : reader.references())
        scope.references.push_back(std::move(r));
    for (auto& e : reader.events())
        scope.events.push_back(std::move(e));
}

// Appends to what the object already has, so on an instance the list adds to the template's
// components; changing existing ones is the job of ApplyOverrides. A bad entry is skipped and the
// rest are still added.
void SceneBuilder::AddComponents(GameObject& go, const Json& list, const std::string& path, Scope& scope) {
    DataReport& report = scope.report;
    if (!list.is_array()) {
        report.Error(path, "expected a list of components, got " + FieldReader::TypeOf(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string cp = DataReport::Index(path, i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            report.Error(cp, "expected a component {\"type\": \"Name\", ...}");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        // Transforms are kept out of the component list because ApplyTransform sets them through
        // their own keys.
        if (type == "Transform" || TypeRegistry::Instance().FindTransform(type)) {
            report.Error(DataReport::Member(cp, "type"),
                         type + " is set with the object's \"transform\" or \"rectTransform\" key");
            continue;
        }
        std::unique_ptr<Component> made = TypeRegistry::Instance().Create(type);
        if (!made) {
            report.Error(DataReport::Member(cp, "type"), "unknown component type '" + type + "'");
            continue;
        }
        Component* comp = go.AttachComponent(std::move(made));
        if (!comp) continue;
        if (auto e = c.find("enabled"); e != c.end()) {
            if (e->is_boolean())
                comp->SetEnabled(e->get<bool>());
            else
                report.Error(DataReport::Member(cp, "enabled"),
                             "expected true or false, got " + FieldReader::TypeOf(*e));
        }
        // "type" and "enabled" were dealt with above, so they are reserved and not treated as
        // fields of the component.
        ReadFields(
            *comp, [comp](FieldVisitor& v) { comp->Fields(v); }, c, cp, {"type", "enabled"}, scope);
    }
}

// The results of BuildObject are not needed, since NewObject has already attached each child. A
// refused child does not stop its siblings.
void SceneBuilder::AddChildren(GameObject& go, const Json& list, const std::string& path, Scope& scope, int depth) {
    if (!list.is_array()) {
        scope.report.Error(path, "expected a list of objects, got " + FieldReader::TypeOf(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        BuildObject(list[i], DataReport::Index(path, i), &go.transform(), scope, depth + 1);
}

// Changes objects inside a finished template copy. Keys are paths below the instance's root, and
// an empty key means the root itself.
void SceneBuilder::ApplyOverrides(GameObject& root, const Json& overrides, const std::string& path, Scope& scope) {
    DataReport& report = scope.report;
    if (!overrides.is_object()) {
        report.Error(path, "expected an object of {\"child/path\": {...}}, got " + FieldReader::TypeOf(overrides));
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string op = DataReport::Member(path, it.key());
        const Json& o = it.value();
        Transform* target = it.key().empty() ? &root.transform() : root.transform().Find(it.key());
        if (!target) {
            report.Error(op, "no object '" + it.key() + "' in the template instance '" + root.name() + "'");
            continue;
        }
        if (!o.is_object()) {
            report.Error(op, "expected an object, got " + FieldReader::TypeOf(o));
            continue;
        }
        CheckKeys(o, k_OverrideKeys, op, report, "override");
        GameObject& go = target->gameObject();
        ApplyProperties(go, o, op, scope);
        auto comps = o.find("components");
        if (comps == o.end()) continue;
        std::string cp = DataReport::Member(op, "components");
        if (!comps->is_object()) {
            report.Error(cp, "expected an object keyed by component type, got " + FieldReader::TypeOf(*comps));
            continue;
        }
        // Here components are an object keyed by type name, not a list as in AddComponents,
        // because each entry changes an existing component and none is created.
        for (auto c = comps->begin(); c != comps->end(); ++c) {
            std::string ccp = DataReport::Member(cp, c.key());
            Component* comp = FindComponentByName(go, c.key());
            if (!comp) {
                report.Error(ccp, "object '" + go.name() + "' has no component '" + c.key() + "'");
                continue;
            }
            if (!c.value().is_object()) {
                report.Error(ccp, "expected an object of fields, got " + FieldReader::TypeOf(c.value()));
                continue;
            }
            if (auto e = c.value().find("enabled"); e != c.value().end() && e->is_boolean())
                comp->SetEnabled(e->get<bool>());
            // References queued here belong to the outer scope, so they name objects of the
            // surrounding file, and they are bound after the template's own and replace them.
            ReadFields(
                *comp, [comp](FieldVisitor& v) { comp->Fields(v); }, c.value(), ccp, {"enabled"}, scope);
        }
    }
}

// Walks the path one level at a time, from the scope's roots down through children. Each level
// must have exactly one object of that name; it does not try alternatives. With two roots named
// "Lamp", "Lamp/Bulb" is ambiguous even if only one has a "Bulb". The const Scope can still be
// reported to, as its report is a reference.
GameObject* SceneBuilder::Resolve(const Scope& scope, const std::string& refPath, const std::string& jsonPath) {
    if (refPath.empty()) {
        scope.report.Error(jsonPath, "empty reference path");
        return nullptr;
    }
    std::vector<std::string> parts = SplitPath(refPath);
    std::vector<GameObject*> candidates = scope.roots;
    GameObject* found = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        found = nullptr;
        int matches = 0;
        for (GameObject* c : candidates)
            if (c && c->name() == parts[i]) {
                // The search goes on after the first match so that duplicates are counted and
                // reported, not settled by order.
                if (!found) found = c;
                ++matches;
            }
        if (matches == 0) {
            scope.report.Error(jsonPath, "dangling reference '" + refPath + "': no object '" + parts[i] + "'");
            return nullptr;
        }
        if (matches > 1) {
            scope.report.Error(jsonPath, "ambiguous reference '" + refPath + "': " + std::to_string(matches) +
                                             " objects are named '" + parts[i] + "'");
            return nullptr;
        }
        candidates.clear();
        for (Transform* t : found->transform().children())
            candidates.push_back(&t->gameObject());
    }
    return found;
}

// Accepts a plain path string or an object with the path under pathKey and an optional
// "component". Without a component the GameObject itself is returned. Any other JSON type leaves
// the path empty, and Resolve reports that.
Object* SceneBuilder::ResolveTarget(const Scope& scope, const Json& value, const std::string& jsonPath,
                                    const char* pathKey) {
    std::string refPath;
    std::string component;
    if (value.is_string())
        refPath = value.get<std::string>();
    else if (value.is_object()) {
        CheckKeys(value, {pathKey, "component"}, jsonPath, scope.report, "reference");
        auto p = value.find(pathKey);
        if (p == value.end() || !p->is_string()) {
            scope.report.Error(jsonPath, std::string("a reference needs a \"") + pathKey + "\" string");
            return nullptr;
        }
        refPath = p->get<std::string>();
        if (auto c = value.find("component"); c != value.end()) {
            if (!c->is_string()) {
                scope.report.Error(DataReport::Member(jsonPath, "component"), "expected a component type name");
                return nullptr;
            }
            component = c->get<std::string>();
        }
    }
    GameObject* go = Resolve(scope, refPath, jsonPath);
    if (!go || component.empty()) return go;
    Component* c = FindComponentByName(*go, component);
    if (!c)
        scope.report.Error(jsonPath, "dangling reference '" + refPath + "': it has no component '" + component + "'");
    return c;
}

// Second phase: fills the reference fields and event call lists queued by ReadFields. It needs the
// scope's complete tree and final names, and an entry that fails is reported without stopping the
// others.
void SceneBuilder::Bind(Scope& scope) {
    DataReport& report = scope.report;
    for (auto& r : scope.references) {
        Object* target = ResolveTarget(scope, r.value, r.jsonPath, "path");
        if (!target) continue;
        // The slot decides whether the target fits. If it refuses a GameObject, that object's
        // transform is tried and then its components in order, so a field for a Transform can
        // simply name "Player". A reference that names its component gets no such second try.
        if (r.slot.set(target)) continue;
        bool bound = false;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            bound = r.slot.set(&go->transform());
            for (size_t i = 0; !bound && i < go->components().size(); ++i)
                bound = r.slot.set(go->components()[i].get());
        }
        if (!bound)
            report.Error(r.jsonPath, "reference '" +
                                         (r.value.is_string() ? r.value.get<std::string>() : r.value.dump()) +
                                         "' has no " + TypeLabel(r.slot.type));
    }
    for (auto& e : scope.events) {
        // Data replaces the whole call list: an override's calls take the place of the template's,
        // and an empty list removes them. Listeners added from code are kept separately and stay.
        e.event->calls().clear();
        for (size_t i = 0; i < e.value.size(); ++i) {
            const Json& call = e.value[i];
            std::string cp = DataReport::Index(e.jsonPath, i);
            if (!call.is_object()) {
                report.Error(cp, "expected a call {\"target\", \"method\"}, got " + FieldReader::TypeOf(call));
                continue;
            }
            CheckKeys(call, {"target", "component", "method", "argument"}, cp, report, "call");
            auto method = call.find("method");
            if (method == call.end() || !method->is_string()) {
                report.Error(cp, "a call needs a \"method\" name");
                continue;
            }
            // ResolveTarget would report "method" and "argument" as unknown keys, so it gets a
            // copy with just the parts it knows. A missing target becomes null there and is
            // reported as a missing "target" string.
            Json ref = Json::object();
            ref["target"] = call.contains("target") ? call["target"] : Json();
            if (call.contains("component")) ref["component"] = call["component"];
            Object* target = ResolveTarget(scope, ref, cp, "target");
            if (!target) continue;
            // Looking the method up now puts a misspelled name in the load report with its JSON
            // path.
            if (!TypeRegistry::Instance().FindMethod(*target, method->get<std::string>())) {
                auto* comp = dynamic_cast<Component*>(target);
                // The label carries its own closing quote, since the message adds the opening one:
                // 'Door' (Hinge) for a component, 'Door' for an object.
                std::string label =
                    comp ? comp->gameObject().name() + "' (" + TypeRegistry::Instance().NameOf(*comp) + ")"
                         : target->name() + "'";
                report.Error(DataReport::Member(cp, "method"),
                             "'" + label + " has no bindable method '" + method->get<std::string>() + "'");
                continue;
            }
            PersistentEvent::Call c;
            c.target = Ref<Object>(target);
            c.method = method->get<std::string>();
            // A missing or null argument leaves the call's argument empty, so the value given to
            // Invoke is passed on.
            if (auto a = call.find("argument"); a != call.end()) {
                std::string ap = DataReport::Member(cp, "argument");
                if (a->is_boolean())
                    c.argument = a->get<bool>();
                else if (a->is_number_integer()) {
                    int v = 0;
                    if (FieldReader::ReadInt(*a, ap, report, v)) c.argument = v;
                } else if (a->is_number()) {
                    float v = 0;
                    if (FieldReader::ReadFloat(*a, ap, report, v)) c.argument = v;
                } else if (a->is_string())
                    c.argument = a->get<std::string>();
                else if (!a->is_null())
                    report.Error(ap, "an argument is a bool, number or string");
            }
            e.event->AddCall(std::move(c));
        }
    }
    // The entries point into live objects, so they are dropped once handled and are not bound
    // twice.
    scope.references.clear();
    scope.events.clear();
}

} // namespace engine
