#pragma once
#include "game/Runner/LevelDefinition.h"

#include <memory>
#include <vector>

namespace RizevOderer::Editor {

/// One moment of an edited level, as a value: the level's own fields and its placed objects. Undo
/// keeps two of these per step. Entry positions are where the designer put each object, before any
/// grid snapping.
struct LevelState {
    float LevelLength = 100.0f;
    float LevelLengthBufferStart = 5.0f;
    float LevelLengthBufferEnd = 5.0f;
    float LevelWidth = 5.0f;
    float LevelThickness = 0.1f;
    bool SnapToGrid = true;
    float GridSize = 1.0f;
    std::shared_ptr<engine::Material> TerrainMaterial;
    std::shared_ptr<engine::Template> StartPrefab;
    std::shared_ptr<engine::Template> EndPrefab;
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
};

} // namespace RizevOderer::Editor
