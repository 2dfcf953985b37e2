#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A contact that started during the last physics step, seen from the object that receives it.
struct Collision {
    /// Velocity of the other body minus this body's, as they were when they met (static colliders count
    /// as still). Linear only.
    Vector3 relativeVelocity;
    /// The other collider, its body (empty for a static collider) and the other collider's object.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    /// At least one point.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace engine
