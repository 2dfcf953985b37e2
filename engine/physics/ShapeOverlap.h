#pragma once
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine {

/// Exact sphere-versus-shape overlap tests, used after the broadphase has found candidates.
class ShapeOverlap {
  public:
    /// True when the sphere touches or overlaps the shape placed at `pose` (touching counts).
    static bool Sphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre, float radius);
};

} // namespace engine
