#pragma once
#include "engine/core/Vector3.h"

#include <memory>

namespace engine {

class Mesh;

/// Closed low-poly primitives centred on the origin, with outward normals, UVs and one sub-mesh.
/// The lit shader shades faces flat, so the smooth normals here only matter for unlit or custom use.
class ProceduralMeshes {
  public:
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::One());
    /// UV sphere: `segments` around the y axis, `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    /// Along y; `height` is the full length including both caps (raised to 2 × radius if shorter).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 4);
    /// Along y, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    /// Flat in x-z, facing +y, split into `xSegments` × `zSegments` quads (a single-sided surface).
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int xSegments = 1, int zSegments = 1);
};

} // namespace engine
