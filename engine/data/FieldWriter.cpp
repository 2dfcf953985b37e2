/*
 * Turns a walk over an object's fields into a JSON tree. The typed callbacks convert a value and
 * hand it to Put, which stores it in the container on top of m_Stack. List and Record put an empty
 * container, push a pointer to it, run the nested walk and pop, so nested values land inside it.
 * Problems with a value are logged under m_What and the walk goes on.
 */
#include "engine/data/FieldWriter.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/data/PersistentEvent.h"
#include "engine/data/TypeRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

FieldWriter::FieldWriter(Json& out, std::string what, ReferenceNamer references, AssetNamer assets)
    : m_What(std::move(what)), m_References(std::move(references)), m_Assets(std::move(assets)) {
    // An object or array passed in keeps its contents and is added to; anything else, null
    // included, becomes an empty object. Only a pointer to it is kept, so it must outlive the
    // walk.
    if (!out.is_object() && !out.is_array()) out = Json::object();
    m_Stack.push_back(&out);
}

// Widening directly would write 0.2f as 0.20000000298023224.
Json FieldWriter::Number(float f) {
    // The double nearest to the float's shortest decimal prints as that decimal.
    return Json(std::strtod(NumberText::Shortest(f).c_str(), nullptr));
}

Json FieldWriter::Array(const float* v, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i)
        a.push_back(Number(v[i]));
    return a;
}

void FieldWriter::Put(const char* name, Json value) {
    // A named value needs an object on top, since indexing an array by string throws. An unnamed
    // one is appended to an array, or else replaces the top value itself.
    Json& top = *m_Stack.back();
    if (name)
        top[name] = std::move(value);
    else if (top.is_array())
        top.push_back(std::move(value));
    else
        top = std::move(value);
}

bool FieldWriter::Finite(const char* name, const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) {
            Log::Error(m_What + ": field '" + (name ? name : "(list element)") +
                       "' is not a finite number and is not written");
            // A list keeps its length, so its element is written as 0.
            if (!name) Put(nullptr, Json(0));
            return false;
        }
    return true;
}

void FieldWriter::Value(const char* name, bool& v) { Put(name, v); }
void FieldWriter::Value(const char* name, int& v) { Put(name, v); }
void FieldWriter::Value(const char* name, float& v) {
    if (Finite(name, &v, 1)) Put(name, Number(v));
}
void FieldWriter::Value(const char* name, double& v) {
    // Tested as a double, because a finite 1e300 would become infinite as a float. The NaN passed
    // on only triggers Finite's message and list placeholder.
    if (!std::isfinite(v)) {
        float f = NAN;
        Finite(name, &f, 1);
        return;
    }
    Put(name, v);
}
void FieldWriter::Value(const char* name, std::string& v) { Put(name, v); }
void FieldWriter::Value(const char* name, Vector2& v) {
    float f[2] = {v.x, v.y};
    if (Finite(name, f, 2)) Put(name, Array(f, 2));
}
void FieldWriter::Value(const char* name, Vector3& v) {
    float f[3] = {v.x, v.y, v.z};
    if (Finite(name, f, 3)) Put(name, Array(f, 3));
}
void FieldWriter::Value(const char* name, Quaternion& v) {
    Vector3 e = v.EulerAngles();
    float f[3] = {e.x, e.y, e.z};
    if (Finite(name, f, 3)) Put(name, Array(f, 3));
}
void FieldWriter::Value(const char* name, Color& v) {
    float f[4] = {v.r, v.g, v.b, v.a};
    if (Finite(name, f, 4)) Put(name, Array(f, 4));
}

void FieldWriter::EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names) {
    // The first match wins, so of two names sharing a value the earlier one is written.
    for (auto& [n, value] : names)
        if (value == v) {
            Put(name, n);
            return;
        }
    Log::Error(m_What + ": field '" + (name ? name : "(list element)") + "' holds " + std::to_string(v) +
               ", which has no name; written as the first name");
    Put(name, names.empty() ? Json() : Json(names.front().first));
}

void FieldWriter::Reference(const char* name, ReferenceSlot& slot) {
    Object* target = slot.get();
    // An unset reference, or a writer without a namer, still writes the member, as null.
    Put(name, target && m_References ? m_References(target) : Json());
}

void FieldWriter::Asset(const char* name, AssetSlot& slot) {
    std::shared_ptr<Object> a = slot.get();
    Put(name, a && m_Assets ? m_Assets(a) : Json());
}

void FieldWriter::List(const char* name, ListSlot& slot) {
    Put(name, Json::array());
    Json& top = *m_Stack.back();
    // This pointer stays valid until the pop because nested writes go only to the top of the
    // stack: the parent cannot grow and move its elements meanwhile.
    Json& arr = name ? top[name] : (top.is_array() ? top.back() : top);
    m_Stack.push_back(&arr);
    for (size_t i = 0; i < slot.size(); ++i)
        slot.element(i, *this);
    m_Stack.pop_back();
}

void FieldWriter::Record(const char* name, const std::function<void(FieldVisitor&)>& fields) {
    Put(name, Json::object());
    Json& top = *m_Stack.back();
    Json& obj = name ? top[name] : (top.is_array() ? top.back() : top);
    m_Stack.push_back(&obj);
    fields(*this);
    m_Stack.pop_back();
}

void FieldWriter::Event(const char* name, PersistentEvent& ev) {
    Json calls = Json::array();
    for (auto& c : ev.calls()) {
        Object* target = c.target.Get();
        // Calls whose target is gone are dropped, so the written list can be shorter than the
        // event's.
        if (!target) continue;
        Json call = Json::object();
        auto* comp = dynamic_cast<Component*>(target);
        // A component is recorded in two parts, the path of its game object and its registered
        // type name; other targets have only a path.
        Object* named = comp ? static_cast<Object*>(&comp->gameObject()) : target;
        Json path = m_References ? m_References(named) : Json();
        // The namer may return an object instead of a bare path; only its "path" member is kept
        // here.
        if (path.is_object()) path = path["path"];
        call["target"] = path;
        if (comp) call["component"] = TypeRegistry::Instance().NameOf(*comp);
        call["method"] = c.method;
        if (auto* b = std::get_if<bool>(&c.argument))
            call["argument"] = *b;
        else if (auto* i = std::get_if<int>(&c.argument))
            call["argument"] = *i;
        else if (auto* f = std::get_if<float>(&c.argument))
            call["argument"] = Number(*f);
        else if (auto* s = std::get_if<std::string>(&c.argument))
            call["argument"] = *s;
        calls.push_back(std::move(call));
    }
    Put(name, std::move(calls));
}

} // namespace engine
