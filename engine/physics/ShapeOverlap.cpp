/*
 * Tests a sphere against one posed shape, with touching counted as overlap. Boxes, spheres and
 * capsules are solved by finding the closest point in the shape's own space; other convex shapes
 * go through Bullet's GJK/EPA solver.
 */
#include "engine/physics/ShapeOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace engine {

bool ShapeOverlap::Sphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                          float radius) {
    btVector3 local = pose.invXform(centre);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        btVector3 clamped(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                          std::clamp(local.z(), -h.z(), h.z()));
        // Squared lengths avoid a root: with half extents of 1 and a centre at (3, 0, 0), the gap
        // is 2, so a radius of 2 still touches.
        return (local - clamped).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
        return local.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& cap = static_cast<const btCapsuleShape&>(shape);
        int axis = cap.getUpAxis();
        // Half the length of the core segment, without the round caps; the radius added below
        // covers those.
        float half = cap.getHalfHeight();
        btVector3 onAxis(0, 0, 0);
        onAxis[axis] = std::clamp(local[axis], -half, half);
        float r = cap.getRadius() + radius;
        return (local - onAxis).length2() <= r * r;
    }
    default:
        break;
    }
    if (!shape.isConvex()) return false;
    btGjkEpaSolver2::sResults res;
    // The solver applies the pose itself, so it takes the world-space centre, not `local`.
    btScalar d = btGjkEpaSolver2::SignedDistance(centre, radius, static_cast<const btConvexShape*>(&shape), pose, res);
    return d <= btScalar(1e-5);
}

} // namespace engine
