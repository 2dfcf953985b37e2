#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center` (both in the object's local space).
class BoxCollider : public Collider {
  public:
    Vector3 center;
    Vector3 size = Vector3::One();

    BR_COMPONENT(BoxCollider)
    void Fields(FieldVisitor& v) override;
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeParams& params, Vector3 scale) const override;
};

} // namespace engine
