/*
 * Turns a mesh's vertices into a Bullet convex hull, and reports the mesh pointer and version as
 * shape parameters that the physics sync compares to decide when to rebuild.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/BulletMath.h"
#include "engine/render/Mesh.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace engine {

namespace {
// Hulls grow by their margin; keep it small so that pieces rest visibly on what they touch.
constexpr float k_HullMargin = 0.01f;
} // namespace

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    BR_FIELD(v, sharedMesh);
    BR_FIELD(v, convex);
}

Collider::ShapeParams MeshCollider::Params() const {
    ShapeParams p;
    p.mesh = sharedMesh.get();
    // The version catches edits to a mesh whose pointer stays the same.
    p.meshVersion = sharedMesh ? sharedMesh->version() : 0;
    return p;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const ShapeParams&, Vector3 scale) const {
    if (!sharedMesh || sharedMesh->vertices.empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "' has no mesh vertices; it collides with nothing");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Scale is baked into the points. Passing false skips the bounds update for each point, so
    // recalcLocalAabb must follow the loop.
    for (const Vector3& v : sharedMesh->vertices)
        hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(k_HullMargin);
    return hull;
}

} // namespace engine
