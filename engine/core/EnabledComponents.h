#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace engine {

/// The enabled components of one type, in creation order, kept by the system that walks them every
/// frame (canvases, renderers, cameras): they join in OnEnable and leave in OnDisable, so a frame walks
/// them instead of every component of the world. The first walk also finds those enabled before the
/// list's owner existed. In editing mode, where most components hear no enable callbacks, a walk
/// searches the world.
template <class T> class EnabledComponents {
  public:
    void Add(T& c) {
        auto at = Find(c.creationOrder());
        if (at != m_Items.end() && at->order == c.creationOrder()) return;
        m_Items.insert(at, Entry{c.creationOrder(), Ref<T>(&c)});
    }
    void Remove(const T& c) {
        auto at = Find(c.creationOrder());
        if (at != m_Items.end() && at->order == c.creationOrder()) m_Items.erase(at);
    }
    /// Calls `f` for every live one that is active and enabled, in creation order.
    template <class F> void ForEach(const World& world, F&& f) {
        if (!world.isPlaying()) {
            for (T* t : world.FindObjectsOfType<T>())
                if (t->isActiveAndEnabled()) f(*t);
            return;
        }
        if (!m_Seeded) {
            m_Seeded = true;
            for (T* t : world.FindObjectsOfType<T>())
                if (t->isActiveAndEnabled()) Add(*t);
        }
        for (const Entry& e : m_Items)
            if (T* t = e.item.Get(); t && t->isActiveAndEnabled()) f(*t);
    }
    void Clear() {
        m_Items.clear();
        m_Seeded = false;
    }

  private:
    struct Entry {
        long long order = 0;
        Ref<T> item;
    };
    typename std::vector<Entry>::iterator Find(long long order) {
        return std::lower_bound(m_Items.begin(), m_Items.end(), order,
                                [](const Entry& e, long long o) { return e.order < o; });
    }

    std::vector<Entry> m_Items;
    bool m_Seeded = false;
};

} // namespace engine
