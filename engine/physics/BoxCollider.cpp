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
    BR_FIELD(v, size);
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
