#pragma once
#include <vector>

namespace RizevOderer::Editor {

/// Which placed objects are selected, by their places in the level's list. One of them is the primary
/// (the one last picked): the inspector and the status line show it, a drag grabs it. Follows the list
/// as entries come and go.
class Selection {
  public:
    /// The primary; -1 for none.
    int index() const { return m_Primary; }
    /// Every selected index, in increasing order.
    const std::vector<int>& indices() const { return m_Indices; }
    bool empty() const { return m_Indices.empty(); }
    int size() const { return static_cast<int>(m_Indices.size()); }
    bool Contains(int index) const;
    /// Only `index` (a negative one clears).
    void Select(int index);
    /// Adds `index`, which becomes the primary.
    void Add(int index);
    /// Shift-click: in when it was out (and the primary), out when it was in.
    void Toggle(int index);
    /// Exactly these (a box); the last one given is the primary.
    void SetAll(const std::vector<int>& indices);
    void Clear();
    /// The list now holds `count` entries: selected places past its end are dropped.
    void Fit(int count);

  private:
    std::vector<int> m_Indices;
    int m_Primary = -1;
};

} // namespace RizevOderer::Editor
