#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

/// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    /// World position of the contact.
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

} // namespace engine
