/*
 * Keeps a parsed object tree and reads the root's name and placement out of it once, so that later
 * queries need no JSON lookup.
 */
#include "engine/data/Template.h"

#include "engine/data/JsonFile.h"

namespace engine {

namespace {
// Checks all three elements before writing, so on failure `out` keeps its default.
bool ReadVec3(const Json& t, const char* key, Vector3& out) {
    auto it = t.find(key);
    if (it == t.end() || !it->is_array() || it->size() != 3) return false;
    for (auto& n : *it)
        if (!n.is_number()) return false;
    out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}
} // namespace

Template::Template(std::string path, Json root)
    : m_Path(std::move(path)), m_Root(std::make_unique<Json>(std::move(root))) {
    // `root` has been moved from; only m_Root holds the tree now.
    const Json& r = *m_Root;
    if (r.is_object()) {
        if (auto n = r.find("name"); n != r.end() && n->is_string()) SetName(n->get<std::string>());
        const char* key = r.contains("rectTransform") ? "rectTransform" : "transform";
        if (auto t = r.find(key); t != r.end() && t->is_object()) {
            ReadVec3(*t, "position", m_Position);
            Vector3 e;
            if (ReadVec3(*t, "rotation", e)) m_Rotation = Quaternion::Euler(e);
            ReadVec3(*t, "scale", m_Scale);
        }
    }
    if (name().empty()) SetName("GameObject");
}

// Defined here because deleting m_Root needs the complete Json type.
Template::~Template() = default;

} // namespace engine
