#pragma once
#include "game/Runner/LevelDefinition.h"

#include <memory>
#include <vector>

namespace RizevOderer::Editor {

/// One moment of an edited level, as a value: the level's own fields and its placed objects. Undo
/// keeps two of these per step. Entry positions are where the designer put each object, before any
/// grid snapping.
struct LevelState {
    LevelState();
    LevelState(const LevelState& other);
    LevelState& operator=(const LevelState& other);

    /// The level's fields (sizes, grid, material, markers) in a definition of this state's own; its
    /// list of entries is not used: the entries are `Entries`.
    Runner::LevelDefinition& level() { return *m_Level; }
    const Runner::LevelDefinition& level() const { return *m_Level; }
    std::vector<Runner::LevelDefinition::SpawnableObject> Entries;

    static LevelState From(const Runner::LevelDefinition& level);
    /// Writes the fields into `level` (its own new list of entries).
    void ApplyTo(Runner::LevelDefinition& level) const;
    /// A new definition of its own holding this state.
    std::shared_ptr<Runner::LevelDefinition> ToDefinition() const;
    /// Whether the slab or the markers differ (length, width, buffers, thickness, material, markers).
    bool SameGround(const LevelState& other) const;

    static bool SameEntry(const Runner::LevelDefinition::SpawnableObject& a,
                          const Runner::LevelDefinition::SpawnableObject& b);

  private:
    /// Never null.
    std::shared_ptr<Runner::LevelDefinition> m_Level;
};

} // namespace RizevOderer::Editor
