#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z), `height` from tip to tip including the
/// caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    BR_COMPONENT(CapsuleCollider)
    void Fields(FieldVisitor& v) override;
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeParams& params, Vector3 scale) const override;
};

} // namespace engine
