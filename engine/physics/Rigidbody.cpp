/*
 * Records what callers ask of a body, without touching Bullet: velocities are stored with dirty
 * flags, sleeping and waking as a request, and pushes as running sums. PhysicsWorld, a friend, has
 * access to these fields and does the simulating. A body with no record can still be given
 * velocities and forces, but its centre of mass falls back to its transform's position.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Bounds.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

void Rigidbody::Fields(FieldVisitor& v) {
    BR_FIELD(v, mass);
    BR_FIELD(v, drag);
    BR_FIELD(v, angularDrag);
    BR_FIELD(v, useGravity);
    BR_FIELD(v, isKinematic);
    BR_FIELD(v, collisionDetectionMode);
    BR_FIELD(v, sleepDelay);
}

void Rigidbody::OnEnable() {
    if (World* w = World::Current()) PhysicsWorld::Of(*w).Register(*this);
}

void Rigidbody::OnDisable() {
    // OnDestroy comes through here too, so a body that holds no record has nothing to unregister.
    if (m_Record < 0) return;
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->Unregister(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetVelocity(Vector3 v) {
    m_Velocity = v;
    m_VelocityDirty = true;
    // A zero velocity leaves the sleep flag as it is, so stopping a body does not wake it.
    if (v.SqrMagnitude() > 0.0f) m_Sleeping = false;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    m_AngularVelocity = w;
    m_AngularVelocityDirty = true;
    if (w.SqrMagnitude() > 0.0f) m_Sleeping = false;
}

Vector3 Rigidbody::position() const { return transform().position(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* pw = m_Record >= 0 ? PhysicsWorld::Current() : nullptr;
    return pw ? pw->WorldCenterOfMass(*this) : transform().position();
}

bool Rigidbody::IsSleeping() const {
    // A pending request outranks the stored state, so the answer is right immediately after
    // Sleep() or WakeUp(). The later of the two calls wins.
    if (m_SleepRequest == 1) return true;
    if (m_SleepRequest == 2) return false;
    return m_Sleeping;
}

void Rigidbody::Sleep() {
    m_SleepRequest = 1;
    m_Velocity = m_AngularVelocity = Vector3{};
    m_VelocityDirty = m_AngularVelocityDirty = true;
}

void Rigidbody::WakeUp() {
    m_SleepRequest = 2;
    m_Sleeping = false;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        m_Force += force;
        break;
    case ForceMode::Acceleration:
        // Scaling by mass lets both modes share one sum: 3 units/s^2 on a 2 kg body adds 6 N.
        m_Force += force * std::max(mass, 1e-7f);
        break;
    case ForceMode::Impulse:
        m_Impulse += force;
        break;
    case ForceMode::VelocityChange:
        m_Impulse += force * std::max(mass, 1e-7f);
        break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        m_Torque += torque;
        break;
    case ForceMode::Acceleration:
        // Kept apart from m_Torque because turning it into a torque takes the body's inertia,
        // which is not held here.
        m_AngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        m_TorqueImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        m_AngularVelocityChange += torque;
        break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (isKinematic) return;
    AddForce(force, mode);
    // The arm starts at the centre of mass: a force of (0, 10, 0) applied 2 units along x from it
    // gives a torque of (0, 0, 20).
    Vector3 arm = position - worldCenterOfMass();
    Vector3 torque = Vector3::Cross(arm, force);
    // The turning part follows the same mode as the push: a force gives a torque, an impulse an
    // angular impulse; the mass-free modes are scaled back to a torque by the mass.
    switch (mode) {
    case ForceMode::Force:
        m_Torque += torque;
        break;
    case ForceMode::Acceleration:
        m_Torque += torque * std::max(mass, 1e-7f);
        break;
    case ForceMode::Impulse:
        m_TorqueImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        m_TorqueImpulse += torque * std::max(mass, 1e-7f);
        break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    Vector3 centre = worldCenterOfMass();
    // Distance from the explosion to the body: to the nearest point of its colliders' box, or to its
    // centre when it has none.
    Vector3 nearest = centre;
    Bounds box;
    PhysicsWorld* pw = m_Record >= 0 ? PhysicsWorld::Current() : nullptr;
    // Clamping the explosion point to the box gives the nearest point; an explosion inside the box
    // has distance 0 and pushes fully.
    if (pw && pw->BodyBounds(*this, box)) nearest = Vector3::Max(box.min(), Vector3::Min(box.max(), explosionPosition));
    float distance = Vector3::Distance(nearest, explosionPosition);
    float scale = 1.0f;
    // With radius 10 and distance 4 the push is scaled by 0.6. The check also keeps a zero radius
    // out of the division.
    if (explosionRadius > 0.0f) {
        if (distance > explosionRadius) return;
        scale = 1.0f - distance / explosionRadius;
    }
    // Only the direction uses the lowered point; the falloff above was measured from the real one.
    Vector3 from = explosionPosition - Vector3::Up() * upwardsModifier;
    Vector3 direction = (centre - from).Normalized();
    if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Up();
    AddForce(direction * (explosionForce * scale), mode);
}

} // namespace engine
