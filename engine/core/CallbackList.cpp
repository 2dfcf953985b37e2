/*
 * Keeps each component's stored index in step with its place in the list, so removal needs no
 * search.
 */
#include "engine/core/CallbackList.h"

#include "engine/core/Component.h"

namespace engine {

void CallbackList::Add(Component& c) {
    c.m_ListSlots[m_Slot] = static_cast<std::uint32_t>(m_Items.size());
    m_Items.push_back(&c);
}

void CallbackList::Remove(Component& c) {
    std::uint32_t i = c.m_ListSlots[m_Slot];
    // k_NoSlot lies past the end of the list, so removing a component that is not in it changes
    // nothing.
    if (i < m_Items.size() && m_Items[i] == &c) {
        m_Items[i] = nullptr;
        m_HasHoles = true;
    }
    c.m_ListSlots[m_Slot] = Component::k_NoSlot;
}

void CallbackList::Compact() {
    if (!m_HasHoles) return;
    std::size_t j = 0;
    for (Component* c : m_Items) {
        if (!c) continue;
        c->m_ListSlots[m_Slot] = static_cast<std::uint32_t>(j);
        // Writing never overtakes reading, and order is kept: [A, null, B] becomes [A, B], with
        // B's index now 1.
        m_Items[j++] = c;
    }
    m_Items.resize(j);
    m_HasHoles = false;
}

} // namespace engine
