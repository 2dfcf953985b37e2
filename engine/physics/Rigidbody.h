#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"

namespace engine {

/// A simulated body. Dynamic bodies move under forces and write their transform after each step;
/// kinematic bodies follow their transform and push dynamic ones. The fields take effect at the next step.
class Rigidbody : public Component {
  public:
    /// Kilograms; values below 1e-7 are raised to it.
    float mass = 1.0f;
    /// Linear and angular damping per second (0 = none).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    /// Seconds a dynamic body must stay slow (below 0.8 units/s and 1 rad/s) before it falls asleep.
    float sleepDelay = 2.0f;

    BR_COMPONENT(Rigidbody)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Units per second, as of the last step (or as last set).
    Vector3 velocity() const { return m_Velocity; }
    /// Ignored for kinematic bodies; wakes the body.
    void SetVelocity(Vector3 v);
    /// Radians per second.
    Vector3 angularVelocity() const { return m_AngularVelocity; }
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    /// The point the body turns about, in world space (the centre of its solid colliders).
    Vector3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// Applied at the centre of mass at the next step; wakes the body. Kinematic bodies ignore forces.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// Pushes away from `explosionPosition` lowered by `upwardsModifier` (so the push lifts), with
    /// `explosionForce` scaled by 1 - d / `explosionRadius`, d being the distance from the explosion to
    /// the body's colliders; nothing beyond the radius; a radius of 0 pushes fully at any distance.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  private:
    friend class PhysicsWorld;
    int m_Record = -1;
    Vector3 m_Velocity;
    Vector3 m_AngularVelocity;
    bool m_VelocityDirty = false;
    bool m_AngularVelocityDirty = false;
    bool m_Sleeping = false;
    /// 0 none, 1 sleep, 2 wake.
    int m_SleepRequest = 0;
    // Accumulated until the next step: forces (N), impulses (N s), torques and angular impulses, and
    // mass-free angular changes (rad/s^2 and rad/s).
    Vector3 m_Force;
    Vector3 m_Impulse;
    Vector3 m_Torque;
    Vector3 m_TorqueImpulse;
    Vector3 m_AngularAcceleration;
    Vector3 m_AngularVelocityChange;
};

} // namespace engine
