#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataReport.h"
#include "engine/data/PersistentEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

/// A method that data may bind, under its own name: `BR_METHOD(registry, Barrel, explode)` binds "explode" to
/// `&Barrel::explode`. The name comes from the member, as BR_FIELD's does, so the two cannot drift apart.
#define BR_METHOD(registry, T, method) (registry).RegisterMethod<T>(#method, &T::method)

namespace engine {

/// Component types by name (a factory each) and the methods that data may bind, by type and name.
/// Each engine module registers its types in one function (RegisterPhysicsTypes(), ...), each game folder in one
/// beside its classes (RegisterRunnerTypes(registry), ...); app/Registration.cpp calls them all, once. Every table
/// is keyed by name or type, so the order of registration changes nothing that data reads.
class TypeRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Method = std::function<void(Object&, const PersistentEvent::Argument&)>;
    /// A data asset type: makes an empty asset, walks its fields, and finishes it after loading.
    struct AssetType {
        std::function<std::shared_ptr<Object>()> create;
        std::function<void(Object&, FieldVisitor&)> fields;
        std::function<void(Object&)> loaded;
        /// Checks the loaded values; an error on the report refuses the asset.
        std::function<void(Object&, DataReport&)> check;
    };
    /// A transform type other than the plain Transform (a RectTransform): swaps it in and walks its fields.
    struct TransformType {
        std::function<Transform&(GameObject&)> use;
    };

    static TypeRegistry& Instance();

    /// Registers T under the name its BR_COMPONENT declaration gives.
    template <class T> void RegisterComponent() { RegisterComponent<T>(T::k_TypeName); }
    template <class T> void RegisterComponent(const std::string& name) {
        Add(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(Component::Create<T>()); });
    }
    /// A bindable method without arguments, or with one bool, int, float or string argument (BR_METHOD names it).
    template <class T> void RegisterMethod(const std::string& name, void (T::*fn)()) {
        AddMethod(std::type_index(typeid(T)), name, [fn](Object& o, const PersistentEvent::Argument&) {
            if (auto* t = dynamic_cast<T*>(&o)) (t->*fn)();
        });
    }
    template <class T, class A> void RegisterMethod(const std::string& name, void (T::*fn)(A)) {
        AddMethod(std::type_index(typeid(T)), name, [fn](Object& o, const PersistentEvent::Argument& arg) {
            auto* t = dynamic_cast<T*>(&o);
            if (!t) return;
            using D = std::decay_t<A>;
            if (auto* v = std::get_if<D>(&arg)) (t->*fn)(*v);
            // Data writes 1 for a float argument of 1.0; numbers convert between int and float.
            else if constexpr (std::is_same_v<D, float>) {
                if (auto* i = std::get_if<int>(&arg))
                    (t->*fn)(static_cast<float>(*i));
                else
                    (t->*fn)(D{});
            } else if constexpr (std::is_same_v<D, int>) {
                if (auto* f = std::get_if<float>(&arg))
                    (t->*fn)(static_cast<int>(*f));
                else
                    (t->*fn)(D{});
            } else
                (t->*fn)(D{});
        });
    }
    /// A data asset class (event assets, level descriptions) created from files with {"type": name}.
    /// T needs `void Fields(FieldVisitor&)`; an optional `void Check(DataReport&)` may refuse the values read,
    /// and an optional `void OnLoaded()` runs once its fields are set and accepted.
    template <class T> void RegisterAsset(const std::string& name) {
        AssetType a;
        a.create = [] { return std::shared_ptr<Object>(std::make_shared<T>()); };
        a.fields = [](Object& o, FieldVisitor& v) { static_cast<T&>(o).Fields(v); };
        if constexpr (requires(T & t) { t.OnLoaded(); }) a.loaded = [](Object& o) { static_cast<T&>(o).OnLoaded(); };
        if constexpr (requires(T & t, DataReport & r) { t.Check(r); })
            a.check = [](Object& o, DataReport& r) { static_cast<T&>(o).Check(r); };
        AddAsset(name, std::type_index(typeid(T)), std::move(a));
    }
    /// A Transform subclass that data may ask for by name ("rectTransform" in files uses "RectTransform").
    template <class T> void RegisterTransform(const std::string& name) {
        TransformType t;
        t.use = [](GameObject& go) -> Transform& { return go.UseTransform<T>(); };
        AddTransform(name, std::type_index(typeid(T)), std::move(t));
    }
    const AssetType* FindAsset(const std::string& name) const;
    /// The registered asset name of an asset's dynamic type, or empty.
    std::string AssetNameOf(const Object& asset) const;
    const TransformType* FindTransform(const std::string& name) const;
    /// The registered name of a transform's dynamic type; empty for the plain Transform.
    std::string TransformNameOf(const Transform& t) const;

    /// Records that `Derived` inherits the bindable methods of `Base`.
    template <class Derived, class Base> void RegisterBase() {
        m_Bases[std::type_index(typeid(Derived))].push_back(std::type_index(typeid(Base)));
    }

    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return m_Factories.count(name) != 0; }
    /// The registered name of a component's dynamic type, or empty.
    std::string NameOf(const Component& c) const;
    std::vector<std::string> Names() const;
    /// Finds a bound method for the object's dynamic type (or a registered base); null if none.
    const Method* FindMethod(const Object& target, const std::string& method) const;

  private:
    void Add(const std::string& name, std::type_index type, Factory f);
    void AddMethod(std::type_index type, const std::string& name, Method m);
    const Method* FindMethodFor(std::type_index type, const std::string& method) const;
    void AddAsset(const std::string& name, std::type_index type, AssetType a);
    void AddTransform(const std::string& name, std::type_index type, TransformType t);

    std::map<std::string, Factory> m_Factories;
    std::map<std::type_index, std::string> m_Names;
    std::map<std::type_index, std::map<std::string, Method>> m_Methods;
    std::map<std::type_index, std::vector<std::type_index>> m_Bases;
    std::map<std::string, AssetType> m_Assets;
    std::map<std::type_index, std::string> m_AssetNames;
    std::map<std::string, TransformType> m_Transforms;
    std::map<std::type_index, std::string> m_TransformNames;
};

} // namespace engine
