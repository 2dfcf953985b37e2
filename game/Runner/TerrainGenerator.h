#pragma once
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

namespace RizevOderer::Runner {

/// Makes a built level's ground: one slab under the whole track, top face at y = 0, from the start
/// buffer before z = 0 to the end buffer beyond the end marker, as a "Terrain" object with a renderer
/// and a box collider.
class TerrainGenerator {
  public:
    /// World units.
    struct TerrainDimensions {
        float Width = 0.0f;
        float Length = 0.0f;
        float StartBuffer = 0.0f;
        float EndBuffer = 0.0f;
        float Thickness = 0.0f;
    };

    /// The slab's mesh: 24 vertices (four per face, so normals and texture coordinates are per face)
    /// and 36 indices, every triangle facing out.
    static std::shared_ptr<engine::Mesh> BuildMesh(const TerrainDimensions& terrainDimensions);
    /// Replaces the object in `slot` (at the end of the frame during play, at once while editing) with
    /// a new "Terrain" object and stores it there. A missing material leaves the renderer without one.
    static void CreateTerrain(const TerrainDimensions& terrainDimensions,
                              const std::shared_ptr<engine::Material>& terrainMaterial,
                              engine::Ref<engine::GameObject>& slot);
};

} // namespace RizevOderer::Runner
