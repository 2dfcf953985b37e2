#include "engine/physics/SphereCollider.h"

#include "engine/data/FieldVisitor.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    BR_FIELD(v, center);
    // Past 1 km a sphere covers the whole track. The sign is ignored when the shape is built.
    BR_FIELD_IN(v, radius, -k_MaxRadius, k_MaxRadius);
}

Collider::ShapeParams SphereCollider::Params() const {
    ShapeParams p;
    p.center = center;
    p.radius = radius;
    return p;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const ShapeParams& params, Vector3 scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    // Radius -0.5 at scale (1, 3, 2) gives 0.5 * 3 = 1.5.
    return std::make_unique<btSphereShape>(std::fabs(params.radius) * s);
}

} // namespace engine
