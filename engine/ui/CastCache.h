#pragma once
#include "engine/core/Component.h"

#include <typeinfo>
#include <vector>

namespace engine {

/// dynamic_cast<T*> of components with the answer kept per dynamic type: whether a type derives from T
/// never changes, and a UI tree holds only a handful of types, so a look-up is a short scan comparing
/// type pointers instead of a walk of the class hierarchy for every component every frame.
template <class T> class CastCache {
  public:
    T* Cast(Component* c) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        for (const Entry& e : m_Types)
            if (e.type == type) return e.derives ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        m_Types.push_back({type, t != nullptr});
        return t;
    }

  private:
    struct Entry {
        const std::type_info* type;
        bool derives;
    };
    std::vector<Entry> m_Types;
};

} // namespace engine
