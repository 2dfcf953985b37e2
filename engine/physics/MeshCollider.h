#pragma once
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

/// The convex hull of a mesh's vertices. Only convex collision is simulated, so `convex` is kept for
/// data files but a concave mesh also collides as its hull. Editing the mesh (Touch()) rebuilds the hull.
class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = true;

    BR_COMPONENT(MeshCollider)
    void Fields(FieldVisitor& v) override;
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeParams& params, Vector3 scale) const override;
};

} // namespace engine
