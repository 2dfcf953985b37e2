#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    BR_FIELD(v, center);
    // Past 1 km a runner's capsule covers the whole track and the race ends at once; past 100 km a
    // length is a typing slip. The sign is ignored when the shape is built.
    BR_FIELD_IN(v, radius, -k_MaxRadius, k_MaxRadius);
    BR_FIELD_IN(v, height, -k_MaxLength, k_MaxLength);
    BR_FIELD(v, direction);
}

Collider::ShapeParams CapsuleCollider::Params() const {
    ShapeParams p;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return p;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const ShapeParams& params, Vector3 scale) const {
    int axis = params.direction;
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '" + gameObject().name() + "': direction must be 0, 1 or 2, got " +
                   std::to_string(axis) + "; using 1 (y)");
        axis = 1;
    }
    // The caps stay round, so the radius follows the larger scale across the axis: direction 1,
    // scale (2, 1, 3) and radius 0.5 give 1.5.
    float across =
        axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    float r = std::fabs(params.radius) * across;
    float h = std::fabs(params.height) * scale[axis];
    // Bullet takes the length between the cap centres. Height 2 with radius 0.5 leaves 1; with
    // radius 1.5 it would be -1, so it becomes 0.
    float between = std::max(0.0f, h - 2.0f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, between);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
    return std::make_unique<btCapsuleShape>(r, between);
}

} // namespace engine
