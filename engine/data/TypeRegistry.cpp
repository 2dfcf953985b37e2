/*
 * Keeps the tables that turn names in data files into components, assets, transforms and bound
 * methods, and turn live objects back into the names files use. Registration fills two maps side
 * by side for most kinds, name to maker and type to name, so reading and writing agree on the same
 * words. Lookups that start from an object go by its exact dynamic type, and only the method
 * search climbs to registered bases. A name or type nobody registered gives a null pointer or an
 * empty string, which the caller has to test.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry s_Instance;
    return s_Instance;
}

// A clash is logged but the registration still goes through. When one type gets a second name, the
// factory under the first name stays, so files with the old name still load while new ones carry
// the later name.
void TypeRegistry::Add(const std::string& name, std::type_index type, Factory f) {
    // One name for two types (or two names for one) would make what a file reads hang on the order of registration.
    for (auto& [t, n] : m_Names)
        if (n == name && t != type)
            Log::Error("type registry: component name '" + name + "' is taken by another type; the later one wins");
        else if (t == type && n != name)
            Log::Error("type registry: component type '" + n + "' is registered again as '" + name +
                       "'; files are written with the later name");
    m_Factories[name] = std::move(f);
    m_Names.insert_or_assign(type, name);
}

void TypeRegistry::AddMethod(std::type_index type, const std::string& name, Method m) {
    m_Methods[type][name] = std::move(m);
}

// An unknown name gives null and logs nothing, so reporting it is up to the caller.
std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
    auto it = m_Factories.find(name);
    if (it == m_Factories.end()) return nullptr;
    return it->second();
}

// typeid on a reference sees the dynamic type, so an unregistered subclass of a registered
// component gives an empty name, not its parent's.
std::string TypeRegistry::NameOf(const Component& c) const {
    auto it = m_Names.find(std::type_index(typeid(c)));
    return it == m_Names.end() ? std::string() : it->second;
}

// The names come out sorted, since they follow the map's key order and not the order of
// registration.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : m_Factories)
        out.push_back(n);
    return out;
}

// Looks at the type's own methods first, then goes depth first through its bases in the order
// RegisterBase added them. A method registered on the derived type therefore hides one of the same
// name further up. The result points into the map, where later additions of other methods leave it
// valid.
const TypeRegistry::Method* TypeRegistry::FindMethodFor(std::type_index type, const std::string& method) const {
    auto it = m_Methods.find(type);
    if (it != m_Methods.end()) {
        auto m = it->second.find(method);
        if (m != it->second.end()) return &m->second;
    }
    auto b = m_Bases.find(type);
    if (b != m_Bases.end())
        for (auto& base : b->second)
            if (const Method* m = FindMethodFor(base, method)) return m;
    return nullptr;
}

// Follows the same clash rules as Add. The loaded and check functions stay empty for a type
// without OnLoaded or Check, so test them before calling.
void TypeRegistry::AddAsset(const std::string& name, std::type_index type, AssetType a) {
    for (auto& [t, n] : m_AssetNames)
        if (n == name && t != type)
            Log::Error("type registry: asset name '" + name + "' is taken by another type; the later one wins");
        else if (t == type && n != name)
            Log::Error("type registry: asset type '" + n + "' is registered again as '" + name +
                       "'; files are written with the later name");
    m_Assets[name] = std::move(a);
    m_AssetNames.insert_or_assign(type, name);
}

void TypeRegistry::AddTransform(const std::string& name, std::type_index type, TransformType t) {
    m_Transforms[name] = std::move(t);
    m_TransformNames.insert_or_assign(type, name);
}

const TypeRegistry::AssetType* TypeRegistry::FindAsset(const std::string& name) const {
    auto it = m_Assets.find(name);
    return it == m_Assets.end() ? nullptr : &it->second;
}

std::string TypeRegistry::AssetNameOf(const Object& asset) const {
    auto it = m_AssetNames.find(std::type_index(typeid(asset)));
    return it == m_AssetNames.end() ? std::string() : it->second;
}

const TypeRegistry::TransformType* TypeRegistry::FindTransform(const std::string& name) const {
    auto it = m_Transforms.find(name);
    return it == m_Transforms.end() ? nullptr : &it->second;
}

std::string TypeRegistry::TransformNameOf(const Transform& t) const {
    auto it = m_TransformNames.find(std::type_index(typeid(t)));
    return it == m_TransformNames.end() ? std::string() : it->second;
}

const TypeRegistry::Method* TypeRegistry::FindMethod(const Object& target, const std::string& method) const {
    return FindMethodFor(std::type_index(typeid(target)), method);
}

} // namespace engine
