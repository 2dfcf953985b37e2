#pragma once
#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

/// A weak handle to an Object: tests false once its target is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            m_Anchor = static_cast<const Object*>(target)->anchor();
            m_Ptr = target;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (m_Anchor && m_Anchor->target) ? m_Ptr : nullptr; }
    /// Dereferencing an empty Ref is a bug in the caller (test the Ref first): it stops the program.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    /// Two refs are equal when they name the same live object, or are both empty.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// Casts to a derived type; empty when the target is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

  private:
    T* Checked() const {
        T* p = Get();
        BR_ASSERT(p, m_Anchor ? "Ref dereferenced after its target was destroyed; test the Ref before using it"
                              : "empty Ref dereferenced (it was never set); test the Ref before using it");
        return p;
    }

    std::shared_ptr<detail::Anchor> m_Anchor;
    T* m_Ptr = nullptr;
};

} // namespace engine
