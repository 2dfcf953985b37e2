#include "engine/physics/BoxCollider.h"

#include "engine/data/FieldVisitor.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    BR_FIELD(v, center);
    // Past 100 km a side is a typing slip; the sign is ignored when the shape is built.
    BR_FIELD_IN(v, size, -k_MaxLength, k_MaxLength);
}

Collider::ShapeParams BoxCollider::Params() const {
    ShapeParams p;
    p.center = center;
    p.size = size;
    return p;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeParams& params, Vector3 scale) const {
    Vector3 half{std::fabs(params.size.x) * scale.x * 0.5f, std::fabs(params.size.y) * scale.y * 0.5f,
                 std::fabs(params.size.z) * scale.z * 0.5f};
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the outer size when the margin changes; thin boxes need a margin inside them.
    box->setMargin(std::min({0.04f, half.x, half.y, half.z}));
    return box;
}

} // namespace engine
