/*
 * Copies field values between two objects by walking the first and then the second. During the
 * first walk Recorder appends the visited values to a flat list of typed entries; during the
 * second, Player hands them back in the same order through a cursor. Names are ignored, so a value
 * finds its field by position and stored type alone. Both walks must therefore visit the same
 * fields in the same order.
 */
#include "engine/data/FieldTape.h"

#include "engine/data/PersistentEvent.h"

#include <variant>
#include <vector>

namespace engine {

namespace {
using Entry = std::variant<bool, int, float, double, std::string, Vector2, Vector3, Quaternion, Color, Object*,
                           std::shared_ptr<Object>, size_t, std::vector<PersistentEvent::Call>>;

class Recorder : public FieldVisitor {
  public:
    std::vector<Entry> entries;
    void Value(const char*, bool& v) override { entries.emplace_back(v); }
    void Value(const char*, int& v) override { entries.emplace_back(v); }
    void Value(const char*, float& v) override { entries.emplace_back(v); }
    void Value(const char*, double& v) override { entries.emplace_back(v); }
    void Value(const char*, std::string& v) override { entries.emplace_back(v); }
    void Value(const char*, Vector2& v) override { entries.emplace_back(v); }
    void Value(const char*, Vector3& v) override { entries.emplace_back(v); }
    void Value(const char*, Quaternion& v) override { entries.emplace_back(v); }
    void Value(const char*, Color& v) override { entries.emplace_back(v); }
    void EnumValue(const char*, int& v, const std::vector<std::pair<std::string, int>>&) override {
        entries.emplace_back(v);
    }
    void Reference(const char*, ReferenceSlot& slot) override { entries.emplace_back(slot.get()); }
    void Asset(const char*, AssetSlot& slot) override { entries.emplace_back(slot.get()); }
    void List(const char*, ListSlot& slot) override {
        // The length goes first so that Player can size its list before it reaches the elements. A
        // list of the floats 1.5 and 2 becomes the entries size_t 2, float 1.5, float 2.
        entries.emplace_back(slot.size());
        for (size_t i = 0; i < slot.size(); ++i)
            slot.element(i, *this);
    }
    // Adds no entry of its own: the record's members land inline on the tape, and Player's Record
    // reads them back the same way.
    void Record(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }
    void Event(const char*, PersistentEvent& ev) override { entries.emplace_back(ev.calls()); }
};

class Player : public FieldVisitor {
  public:
    Player(const std::vector<Entry>& e, const FieldTape::Remap& remap) : m_Entries(e), m_Remap(remap) {}

    void Value(const char*, bool& v) override { Take(v); }
    void Value(const char*, int& v) override { Take(v); }
    void Value(const char*, float& v) override { Take(v); }
    void Value(const char*, double& v) override { Take(v); }
    void Value(const char*, std::string& v) override { Take(v); }
    void Value(const char*, Vector2& v) override { Take(v); }
    void Value(const char*, Vector3& v) override { Take(v); }
    void Value(const char*, Quaternion& v) override { Take(v); }
    void Value(const char*, Color& v) override { Take(v); }
    void EnumValue(const char*, int& v, const std::vector<std::pair<std::string, int>>&) override { Take(v); }
    void Reference(const char*, ReferenceSlot& slot) override {
        Object* o = nullptr;
        // A recorded null clears the field without calling the remap.
        if (Take(o)) slot.set(o ? m_Remap(o) : nullptr);
    }
    void Asset(const char*, AssetSlot& slot) override {
        std::shared_ptr<Object> a;
        if (Take(a)) slot.set(a);
    }
    void List(const char*, ListSlot& slot) override {
        size_t n = 0;
        if (!Take(n)) return;
        // Must come before the loop, because visiting element i indexes the destination list
        // directly.
        slot.resize(n);
        for (size_t i = 0; i < n; ++i)
            slot.element(i, *this);
    }
    void Record(const char*, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }
    void Event(const char*, PersistentEvent& ev) override {
        std::vector<PersistentEvent::Call> calls;
        if (!Take(calls)) return;
        // Cleared only once the entry is taken, so a mismatch leaves the destination's calls
        // alone. Calls whose target is gone are not carried over.
        ev.calls().clear();
        for (auto& c : calls) {
            Object* t = c.target.Get();
            if (!t) continue;
            c.target = Ref<Object>(m_Remap(t));
            ev.AddCall(c);
        }
    }

  private:
    // Gives out the next entry if it holds exactly a T. On a wrong type or the end of the tape it
    // sets m_Broken and leaves `out` untouched; later calls then fail too, so the fields after a
    // mismatch keep their values.
    template <class T> bool Take(T& out) {
        // Both walks come from the same type, so the entries line up; a mismatch stops the copy.
        if (m_Broken || m_Next >= m_Entries.size()) return m_Broken = true, false;
        const T* v = std::get_if<T>(&m_Entries[m_Next]);
        if (!v) return m_Broken = true, false;
        out = *v;
        ++m_Next;
        return true;
    }
    // Held by reference: the entries and the remap must outlive the Player, as they do inside
    // Copy.
    const std::vector<Entry>& m_Entries;
    const FieldTape::Remap& m_Remap;
    size_t m_Next = 0;
    bool m_Broken = false;
};
} // namespace

void FieldTape::Copy(const std::function<void(FieldVisitor&)>& from, const std::function<void(FieldVisitor&)>& to,
                     const Remap& remap) {
    Recorder rec;
    from(rec);
    Player play(rec.entries, remap);
    to(play);
}

} // namespace engine
