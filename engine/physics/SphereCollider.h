#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`; the largest axis of the world scale scales the radius.
class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;

    BR_COMPONENT(SphereCollider)
    void Fields(FieldVisitor& v) override;
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeParams& params, Vector3 scale) const override;
};

} // namespace engine
