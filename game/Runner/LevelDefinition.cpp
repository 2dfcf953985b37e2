#include "game/Runner/LevelDefinition.h"

#include "engine/data/DataReport.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace RizevOderer::Runner {

void LevelDefinition::SpawnableObject::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, SpawnablePrefab);
    BR_FIELD(v, Position);
    BR_FIELD(v, EulerAngles);
    BR_FIELD(v, Scale);
    BR_FIELD(v, BaseColor);
    BR_FIELD(v, SnapToGrid);
}

// Negative components pass, so a mirroring scale such as (-1, 1, 1) is usable, while (1, 0, 1) is
// not.
bool LevelDefinition::SpawnableObject::HasUsableScale() const {
    for (float s : {Scale.x, Scale.y, Scale.z})
        if (!std::isfinite(s) || s == 0.0f) return false;
    return true;
}

void LevelDefinition::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, LevelLength);
    BR_FIELD(v, LevelLengthBufferStart);
    BR_FIELD(v, LevelLengthBufferEnd);
    BR_FIELD(v, LevelWidth);
    BR_FIELD(v, LevelThickness);
    BR_FIELD(v, SnapToGrid);
    BR_FIELD(v, GridSize);
    BR_FIELD(v, TerrainMaterial);
    BR_FIELD(v, StartPrefab);
    BR_FIELD(v, EndPrefab);
    BR_FIELD(v, Spawnables);
    BR_FIELD(v, RaceFit);
}

namespace {
/// A number as a file would write it (3e+38, -5, 0.25), not std::to_string's 39 digits.
std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

void LevelDefinition::Check(engine::DataReport& report) const {
    const std::pair<const char*, float> sizes[] = {{"LevelLength", LevelLength},
                                                   {"LevelLengthBufferStart", LevelLengthBufferStart},
                                                   {"LevelLengthBufferEnd", LevelLengthBufferEnd},
                                                   {"LevelWidth", LevelWidth},
                                                   {"LevelThickness", LevelThickness}};
    // Each bad size is its own line. Past 100 km no runner reaches the end and float steps along the
    // track grow to centimetres, so such a level is a typing slip, not a track.
    bool refused = false;
    for (const auto& [name, value] : sizes)
        if (!std::isfinite(value) || value < 0.0f || value > k_MaxSize) {
            report.Error(name, "a size must be a finite number from 0 to 100000 (100 km), got " + Shown(value));
            refused = true;
        }
    if (refused) return;
    // Snapping divides by the grid size; a level without a usable one is simply not snapped. These go
    // on the log as errors but do not refuse the level.
    engine::DataReport notes(report.file());
    notes.SetReferrer(report.referrer());
    if (!(GridSize > 0.0f) || !std::isfinite(GridSize))
        notes.Error("GridSize", "a grid size of 0 or less turns snapping off for this level");
    if (Spawnables)
        for (size_t i = 0; i < Spawnables->size(); ++i)
            if (!(*Spawnables)[i].HasUsableScale())
                notes.Error(engine::DataReport::Member(engine::DataReport::Index("Spawnables", i), "Scale"),
                            "a scale component of 0 or not finite; the race skips this entry");
}

void LevelDefinition::SaveValues(const LevelDefinition& updatedLevel) {
    LevelLength = updatedLevel.LevelLength;
    LevelLengthBufferStart = updatedLevel.LevelLengthBufferStart;
    LevelLengthBufferEnd = updatedLevel.LevelLengthBufferEnd;
    LevelWidth = updatedLevel.LevelWidth;
    LevelThickness = updatedLevel.LevelThickness;
    SnapToGrid = updatedLevel.SnapToGrid;
    GridSize = updatedLevel.GridSize;
    TerrainMaterial = updatedLevel.TerrainMaterial;
    StartPrefab = updatedLevel.StartPrefab;
    EndPrefab = updatedLevel.EndPrefab;
    Spawnables = updatedLevel.Spawnables;
    RaceFit = updatedLevel.RaceFit;
}

// Ask this before dividing by GridSize; the SnapToGrid flag alone can be true with a grid size of
// 0.
bool LevelDefinition::SnapsToGrid() const { return SnapToGrid && GridSize > 0.0f && std::isfinite(GridSize); }

} // namespace RizevOderer::Runner
