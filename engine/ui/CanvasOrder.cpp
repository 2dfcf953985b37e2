/*
 * Compares each added canvas with the key kept at the same place from the previous pass, and sorts
 * only when one differs or the count has changed. Finish rebuilds the sorted list and the index
 * where screen-space canvases begin.
 */
#include "engine/ui/CanvasOrder.h"

#include <algorithm>

namespace engine {

void CanvasOrder::Add(Canvas& canvas) {
    Key k{&canvas, canvas.renderMode, canvas.sortingOrder};
    if (m_Count < m_Keys.size()) {
        if (!(m_Keys[m_Count] == k)) {
            m_Keys[m_Count] = k;
            m_Changed = true;
        }
    } else {
        m_Keys.push_back(k);
        m_Changed = true;
    }
    ++m_Count;
}

const std::vector<Canvas*>& CanvasOrder::Finish() {
    // Fewer canvases than last time leave stale keys at the end; they are cut off here.
    if (m_Count != m_Keys.size()) {
        m_Keys.resize(m_Count);
        m_Changed = true;
    }
    if (!m_Changed) return m_Sorted;
    m_Changed = false;
    // The sort reads the copied keys, not the canvases: no pointer walk per comparison.
    m_Scratch = m_Keys;
    // World canvases compare as equal among themselves, so their sorting order is ignored and the
    // stable sort keeps creation order.
    std::stable_sort(m_Scratch.begin(), m_Scratch.end(), [](const Key& a, const Key& b) {
        bool aw = a.mode == RenderMode::WorldSpace, bw = b.mode == RenderMode::WorldSpace;
        if (aw != bw) return aw;
        return !aw && a.order < b.order;
    });
    m_Sorted.clear();
    m_FirstScreen = 0;
    for (const Key& k : m_Scratch) {
        if (k.mode == RenderMode::WorldSpace) ++m_FirstScreen;
        m_Sorted.push_back(k.canvas);
    }
    return m_Sorted;
}

void CanvasOrder::Clear() {
    m_Keys.clear();
    m_Scratch.clear();
    m_Sorted.clear();
    m_Count = 0;
    m_FirstScreen = 0;
    m_Changed = true;
}

} // namespace engine
