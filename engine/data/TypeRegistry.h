#pragma once
#include "engine/core/Component.h"
#include "engine/data/PersistentEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Component types by name (a factory each) and the methods that data may bind, by type and name.
/// Each module registers its types in one function (RegisterPhysicsTypes(), ...), called from one place.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Method = std::function<void(Object&, const PersistentEvent::Argument&)>;

    static TypeRegistry& Instance();

    template <class T>
    void RegisterComponent(const std::string& name) {
        Add(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    /// A bindable method without arguments, or with one bool, int, float or string argument.
    template <class T>
    void RegisterMethod(const std::string& name, void (T::*fn)()) {
        AddMethod(std::type_index(typeid(T)), name, [fn](Object& o, const PersistentEvent::Argument&) {
            if (auto* t = dynamic_cast<T*>(&o)) (t->*fn)();
        });
    }
    template <class T, class A>
    void RegisterMethod(const std::string& name, void (T::*fn)(A)) {
        AddMethod(std::type_index(typeid(T)), name, [fn](Object& o, const PersistentEvent::Argument& arg) {
            auto* t = dynamic_cast<T*>(&o);
            if (!t) return;
            using D = std::decay_t<A>;
            if (auto* v = std::get_if<D>(&arg)) (t->*fn)(*v);
            else (t->*fn)(D{});
        });
    }
    /// Records that `Derived` inherits the bindable methods of `Base`.
    template <class Derived, class Base>
    void RegisterBase() { m_Bases[std::type_index(typeid(Derived))].push_back(std::type_index(typeid(Base))); }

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

    std::map<std::string, Factory> m_Factories;
    std::map<std::type_index, std::string> m_Names;
    std::map<std::type_index, std::map<std::string, Method>> m_Methods;
    std::map<std::type_index, std::vector<std::type_index>> m_Bases;
};

} // namespace engine
