#pragma once

namespace RizevOderer::Editor {

/// Which placed object is selected, by its place in the level's list; -1 for none. Follows the list
/// as entries come and go.
class Selection {
  public:
    int index() const { return m_Index; }
    bool empty() const { return m_Index < 0; }
    void Select(int index) { m_Index = index < 0 ? -1 : index; }
    void Clear() { m_Index = -1; }
    /// The list now holds `count` entries: a selection past its end is dropped.
    void Fit(int count) {
        if (m_Index >= count) m_Index = -1;
    }

  private:
    int m_Index = -1;
};

} // namespace RizevOderer::Editor
