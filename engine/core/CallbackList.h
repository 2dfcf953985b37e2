#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// Components in creation order, for one kind of callback: the frame walks only these.
/// Removal leaves a hole (a walk in progress keeps its indices); `Compact` closes them at the end of
/// the frame. Each component remembers its index in every list, so removal costs O(1).
class CallbackList {
  public:
    /// `slot` picks the component's index field that this list uses (one per list).
    explicit CallbackList(std::size_t slot) : m_Slot(slot) {}

    void Add(Component& c);
    void Remove(Component& c);
    void Compact();

    std::size_t size() const { return m_Items.size(); }
    /// Null where a component was removed since the last `Compact`.
    Component* operator[](std::size_t i) const { return m_Items[i]; }
    const std::vector<Component*>& items() const { return m_Items; }

  private:
    std::vector<Component*> m_Items;
    std::size_t m_Slot;
    bool m_HasHoles = false;
};

} // namespace engine
