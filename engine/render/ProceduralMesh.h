#pragma once
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralShape.h"

namespace engine {

class FieldVisitor;

/// A mesh asset described in data and built when it loads, e.g. `content/meshes/Runner.json`:
/// {"type": "ProceduralMesh", "shape": "Capsule", "radius": 0.5, "height": 2}. Loaded once per world
/// by the asset registry, so every object that names the file shares one mesh.
class ProceduralMesh : public Mesh {
  public:
    ProceduralShape shape = ProceduralShape::Box;
    /// Box size; a plane uses x (width) and z (depth).
    Vector3 size = Vector3::One();
    float radius = 0.5f;
    float height = 2.0f;
    /// Around the axis (sphere, capsule, cylinder) or across a plane's width.
    int segments = 16;
    /// Pole to pole (sphere), per cap (capsule), or along a plane's depth.
    int rings = 8;

    void Fields(FieldVisitor& v);
    /// Rebuilds the geometry from the settings (the registry calls it after loading).
    void OnLoaded();
};

} // namespace engine
