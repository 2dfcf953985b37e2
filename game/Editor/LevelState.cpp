#include "game/Editor/LevelState.h"

namespace RizevOderer::Editor {

using Runner::LevelDefinition;

LevelState LevelState::From(const LevelDefinition& level) {
    LevelState s;
    s.LevelLength = level.LevelLength;
    s.LevelLengthBufferStart = level.LevelLengthBufferStart;
    s.LevelLengthBufferEnd = level.LevelLengthBufferEnd;
    s.LevelWidth = level.LevelWidth;
    s.LevelThickness = level.LevelThickness;
    s.SnapToGrid = level.SnapToGrid;
    s.GridSize = level.GridSize;
    s.TerrainMaterial = level.TerrainMaterial;
    s.StartPrefab = level.StartPrefab;
    s.EndPrefab = level.EndPrefab;
    // Entries without a template are never built; the editor keeps only what it can show.
    if (level.Spawnables)
        for (const auto& e : *level.Spawnables)
            if (e.SpawnablePrefab) s.Entries.push_back(e);
    return s;
}

void LevelState::ApplyTo(LevelDefinition& level) const {
    level.LevelLength = LevelLength;
    level.LevelLengthBufferStart = LevelLengthBufferStart;
    level.LevelLengthBufferEnd = LevelLengthBufferEnd;
    level.LevelWidth = LevelWidth;
    level.LevelThickness = LevelThickness;
    level.SnapToGrid = SnapToGrid;
    level.GridSize = GridSize;
    level.TerrainMaterial = TerrainMaterial;
    level.StartPrefab = StartPrefab;
    level.EndPrefab = EndPrefab;
    level.Spawnables = std::make_shared<std::vector<LevelDefinition::SpawnableObject>>(Entries);
}

std::shared_ptr<LevelDefinition> LevelState::ToDefinition() const {
    auto level = std::make_shared<LevelDefinition>();
    ApplyTo(*level);
    return level;
}

bool LevelState::SameGround(const LevelState& o) const {
    return LevelLength == o.LevelLength && LevelLengthBufferStart == o.LevelLengthBufferStart &&
           LevelLengthBufferEnd == o.LevelLengthBufferEnd && LevelWidth == o.LevelWidth &&
           LevelThickness == o.LevelThickness && TerrainMaterial == o.TerrainMaterial && StartPrefab == o.StartPrefab &&
           EndPrefab == o.EndPrefab;
}

bool LevelState::SameEntry(const LevelDefinition::SpawnableObject& a, const LevelDefinition::SpawnableObject& b) {
    return a.SpawnablePrefab == b.SpawnablePrefab && a.Position == b.Position && a.EulerAngles == b.EulerAngles &&
           a.Scale == b.Scale && a.BaseColor == b.BaseColor && a.SnapToGrid == b.SnapToGrid;
}

} // namespace RizevOderer::Editor
