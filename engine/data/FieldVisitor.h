#pragma once
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/FieldName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class PersistentEvent;

/// Names of an enum's values as they appear in data files. Specialise for each enum used as a field:
///   template <> struct EnumNames<Space> { static std::vector<std::pair<std::string, int>> Get(); };
template <class E> struct EnumNames;

/// A reference field of some Object type, seen without its type.
struct ReferenceSlot {
    const std::type_info* type = nullptr;
    /// Sets the reference; false (and unchanged) when the object is not of the field's type.
    std::function<bool(Object*)> set;
    std::function<Object*()> get;
};

/// An asset field held by shared ownership (meshes, materials, clips, templates, event assets).
struct AssetSlot {
    const std::type_info* type = nullptr;
    std::function<bool(const std::shared_ptr<Object>&)> set;
    std::function<std::shared_ptr<Object>()> get;
};

/// A list field seen without its element type.
struct ListSlot {
    std::function<size_t()> size;
    std::function<void(size_t)> resize;
    /// Visits element i; the visitor is called with a null field name for it.
    std::function<void(size_t, class FieldVisitor&)> element;
};

/// Walks a component's (or record's) scene fields. The same walk loads, writes and binds references.
/// Field names are the member names in the code.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    /// Written in files as Euler degrees [x, y, z].
    virtual void Value(const char* name, Quaternion& v) = 0;
    /// Written as [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
    virtual void Value(const char* name, Color& v) = 0;
    /// An enum written by its value's name.
    virtual void EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names) = 0;
    /// A reference to an object or component in the same file (by path) or to an asset (by path).
    virtual void Reference(const char* name, ReferenceSlot& slot) = 0;
    virtual void Asset(const char* name, AssetSlot& slot) = 0;
    virtual void List(const char* name, ListSlot& slot) = 0;
    /// A number that data may only set within [lo, hi]; other walks see a plain value.
    virtual void Bounded(const char* name, int& v, int /*lo*/, int /*hi*/) { Value(name, v); }
    virtual void Bounded(const char* name, float& v, float /*lo*/, float /*hi*/) { Value(name, v); }
    /// Each component within [lo, hi].
    virtual void Bounded(const char* name, Vector3& v, float /*lo*/, float /*hi*/) { Value(name, v); }
    /// A nested plain record with its own fields.
    virtual void Record(const char* name, const std::function<void(FieldVisitor&)>& fields) = 0;
    /// A bindable event: calls to registered methods of components named in data.
    virtual void Event(const char* name, PersistentEvent& ev) = 0;

    // Typed front end: components call Field(name, member) for every scene field.
    void Field(const char* name, bool& v) { Value(name, v); }
    void Field(const char* name, int& v) { Value(name, v); }
    void Field(const char* name, float& v) { Value(name, v); }
    void Field(const char* name, double& v) { Value(name, v); }
    void Field(const char* name, std::string& v) { Value(name, v); }
    void Field(const char* name, Vector2& v) { Value(name, v); }
    void Field(const char* name, Vector3& v) { Value(name, v); }
    void Field(const char* name, Quaternion& v) { Value(name, v); }
    void Field(const char* name, Color& v) { Value(name, v); }
    void Field(const char* name, PersistentEvent& ev) { Event(name, ev); }

    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& v) {
        int i = static_cast<int>(v);
        EnumValue(name, i, EnumNames<E>::Get());
        v = static_cast<E>(i);
    }

    template <class T>
    requires std::is_base_of_v<Object, T>
    void Field(const char* name, Ref<T>& r) {
        ReferenceSlot slot;
        slot.type = &typeid(T);
        slot.set = [&r](Object* o) {
            if (!o) {
                r = Ref<T>();
                return true;
            }
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            r = Ref<T>(t);
            return true;
        };
        slot.get = [&r]() -> Object* { return r.Get(); };
        Reference(name, slot);
    }

    template <class T>
    requires std::is_base_of_v<Object, T>
    void Field(const char* name, std::shared_ptr<T>& a) {
        AssetSlot slot;
        slot.type = &typeid(T);
        slot.set = [&a](const std::shared_ptr<Object>& o) {
            if (!o) {
                a.reset();
                return true;
            }
            auto t = std::dynamic_pointer_cast<T>(o);
            if (!t) return false;
            a = t;
            return true;
        };
        slot.get = [&a]() -> std::shared_ptr<Object> { return a; };
        Asset(name, slot);
    }

    template <class T> void Field(const char* name, std::vector<T>& list) {
        ListSlot slot;
        slot.size = [&list] { return list.size(); };
        slot.resize = [&list](size_t n) { list.resize(n); };
        slot.element = [&list](size_t i, FieldVisitor& v) { v.ElementField(list[i]); };
        List(name, slot);
    }

    /// A list held by shared ownership, so that several owners can share one list; a missing list is
    /// made (empty) when the field is visited.
    template <class T> void Field(const char* name, std::shared_ptr<std::vector<T>>& list) {
        if (!list) list = std::make_shared<std::vector<T>>();
        Field(name, *list);
    }

    /// A plain record member: any type with `void Fields(FieldVisitor&)`.
    template <class T>
    requires requires(T& t, FieldVisitor& v) { t.Fields(v); }
    void Field(const char* name, T& record) {
        Record(name, [&record](FieldVisitor& v) { record.Fields(v); });
    }

  private:
    template <class T> void ElementField(T& v) { Field(nullptr, v); }
    void ElementField(std::vector<bool>::reference) = delete;
};

} // namespace engine
