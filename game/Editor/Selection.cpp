/*
 * Keeps the selected indices sorted and free of duplicates, which the binary searches rely on,
 * with a primary that is one of them, or -1 when there are none.
 */
#include "game/Editor/Selection.h"

#include <algorithm>

namespace RizevOderer::Editor {

bool Selection::Contains(int index) const { return std::binary_search(m_Indices.begin(), m_Indices.end(), index); }

void Selection::Select(int index) {
    Clear();
    Add(index);
}

void Selection::Add(int index) {
    if (index < 0) return;
    auto at = std::lower_bound(m_Indices.begin(), m_Indices.end(), index);
    if (at == m_Indices.end() || *at != index) m_Indices.insert(at, index);
    m_Primary = index;
}

void Selection::Toggle(int index) {
    if (index < 0) return;
    if (!Contains(index)) {
        Add(index);
        return;
    }
    m_Indices.erase(std::lower_bound(m_Indices.begin(), m_Indices.end(), index));
    // When the primary leaves, the highest index still selected takes over.
    if (m_Primary == index) m_Primary = m_Indices.empty() ? -1 : m_Indices.back();
}

void Selection::SetAll(const std::vector<int>& indices) {
    Clear();
    for (int i : indices)
        Add(i);
}

void Selection::Clear() {
    m_Indices.clear();
    m_Primary = -1;
}

void Selection::Fit(int count) {
    // With 3 entries left, a selection of 1, 3 and 4 shrinks to 1.
    std::erase_if(m_Indices, [count](int i) { return i >= count; });
    if (m_Primary >= count) m_Primary = m_Indices.empty() ? -1 : m_Indices.back();
}

} // namespace RizevOderer::Editor
