#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <memory>
#include <vector>

namespace engine {

/// How a Bullet object takes part in contacts.
enum class BodyKind { Static, Kinematic, Dynamic };

/// One Bullet collision object and what it stands for: a body with its solid colliders as compound
/// children, or a single static or trigger collider. Bullet objects carry the proxy's index (user index),
/// the typed handle the contact code uses to find the colliders again.
struct PhysicsProxy {
    /// A btRigidBody for a body; a plain collision object for a single collider.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;
    /// Body record, or -1 for a static collider.
    int body = -1;
    /// Collider records: the compound's children in order, or the one collider.
    std::vector<int> colliders;
    BodyKind kind = BodyKind::Static;
    /// A single static or trigger collider rather than a body.
    bool single = false;
    bool trigger = false;
    int layer = 0;
    bool inWorld = false;
    bool dirty = true;
    bool used = false;
};

} // namespace engine
