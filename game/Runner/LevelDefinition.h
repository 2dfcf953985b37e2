#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "game/Core/Data/AbstractLevelData.h"
#include "game/Runner/LevelRaceFit.h"

#include <memory>
#include <vector>

namespace engine {
class DataReport;
class FieldVisitor;
class Material;
class Template;
} // namespace engine

namespace RizevOderer::Runner {

/// A level described as data (content/levels/*.json): the track's size, its terrain material, the
/// start and end markers and the placed objects. GameManager::LoadLevel builds it. Lengths are world
/// units.
class LevelDefinition : public Core::AbstractLevelData {
  public:
    /// One placed object.
    struct SpawnableObject {
        std::shared_ptr<engine::Template> SpawnablePrefab;
        engine::Vector3 Position;
        /// Degrees, applied about z, then x, then y.
        engine::Vector3 EulerAngles;
        engine::Vector3 Scale = engine::Vector3::One();
        engine::Color BaseColor = engine::Color::White();
        /// Stored with the level; building does not read it.
        bool SnapToGrid = true;
        void Fields(engine::FieldVisitor& v);
        /// Every component non-zero and finite; a gate's label rule divides by them.
        bool HasUsableScale() const;
    };

    /// The largest length, buffer, width or thickness a level may have: 100 km.
    static constexpr float k_MaxSize = 100000.0f;

    /// From the start line (z = 0) to the end marker.
    float LevelLength = 100.0f;
    float LevelLengthBufferStart = 5.0f;
    float LevelLengthBufferEnd = 5.0f;
    /// The runner may move half of it either side of the centre line.
    float LevelWidth = 5.0f;
    float LevelThickness = 0.1f;
    /// Placed objects snap to the grid while the level is edited.
    bool SnapToGrid = true;
    float GridSize = 1.0f;
    std::shared_ptr<engine::Material> TerrainMaterial;
    std::shared_ptr<engine::Template> StartPrefab;
    std::shared_ptr<engine::Template> EndPrefab;
    /// In placement order. Shared: SaveValues makes two definitions hold the same list. Null reads as
    /// an empty level.
    std::shared_ptr<std::vector<SpawnableObject>> Spawnables;
    /// The race manager's field and hazard values for this level; what it leaves out stays the template's.
    LevelRaceFit RaceFit;

    void Fields(engine::FieldVisitor& v);
    /// Refuses sizes that cannot make a track (negative, not finite, over 100 km), one line each;
    /// reports what building will skip or turn off.
    void Check(engine::DataReport& report) const;
    /// Copies every field of `updatedLevel`; the spawnable list is then shared, not copied.
    void SaveValues(const LevelDefinition& updatedLevel);
    /// Snapping works only with a grid size above 0.
    bool SnapsToGrid() const;
};

} // namespace RizevOderer::Runner
