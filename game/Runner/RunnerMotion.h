#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
class FieldVisitor;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace RizevOderer::Runner {

/// The motion both the player's runner and the opponents have: the speed presets, the forward pace,
/// the size approach, the steering limit and the facing. Each controller owns one and adds its own
/// pace and lane rules.
class RunnerMotion {
  public:
    enum class PlayerSpeedPreset { Slow = 0, Medium = 1, Fast = 2, Custom = 3 };

    /// The scene fields, in the controllers' order (after their animator and mesh references).
    void Fields(engine::FieldVisitor& v);
    /// Caches the transform and takes the start position, size and height (the mesh's bounds, or 1).
    void SetUp(engine::Transform& t, const engine::SkinnedMeshRenderer* mesh);

    /// The preset pace (units per second), or m_CustomPlayerSpeed for Custom.
    float GetDefaultSpeed() const;
    void ResetSpeed();
    /// Adds to the target pace, floored at 0.
    void AdjustSpeed(float speed);
    /// Adds to every axis of the target size, each floored at the minimum size.
    void AdjustScale(float scale);
    void ResetScale();
    /// The runner's position raised by how much taller than its set-up height it has grown.
    engine::Vector3 GetPlayerTop() const;
    void SetMaxXPosition(float levelWidth);
    void SetDeltaPosition(float normalizedDeltaPosition);
    void CancelMovement() { m_HasInput = false; }

    /// One frame of size approach; true when the size changed (and was applied to the transform).
    bool ApproachTargetScale(float dt);
    /// One frame of pace: towards the target while running on its own or steered, else braking.
    void ApproachTargetSpeed(float dt);
    /// Places the runner at (m_XPos, its y, m_ZPos), tells the animator its speed and turns it
    /// along its movement over the frame's forward `step`.
    void Place(float step, float dt, engine::Animator* animator);

    engine::Transform* cachedTransform() const { return m_Transform.Get(); }

    // Scene data.
    PlayerSpeedPreset m_PlayerSpeed = PlayerSpeedPreset::Medium;
    float m_CustomPlayerSpeed = 10.0f;
    float m_AccelerationSpeed = 10.0f;
    float m_DecelerationSpeed = 20.0f;
    float m_HorizontalSpeedFactor = 0.5f;
    float m_ScaleVelocity = 2.0f;
    bool m_AutoMoveForward = true;

    // Run-time state.
    engine::Vector3 m_LastPosition;
    engine::Vector3 m_StartPosition;
    float m_StartHeight = 1.0f;
    bool m_HasInput = false;
    float m_MaxXPosition = 0.0f;
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    float m_TargetPosition = 0.0f;
    float m_Speed = 0.0f;
    float m_TargetSpeed = 0.0f;
    engine::Vector3 m_Scale = engine::Vector3::One();
    engine::Vector3 m_TargetScale = engine::Vector3::One();
    engine::Vector3 m_DefaultScale = engine::Vector3::One();

    static constexpr float k_MinimumScale = 0.1f;
    static constexpr float k_HalfWidth = 0.5f;
    static constexpr const char* s_Speed = "Speed";

    /// Moves `speed` towards `target` at `acceleration` (rising) or `deceleration` (falling), never past it.
    static float ApproachSpeed(float speed, float target, float dt, float acceleration, float deceleration);
    /// Brakes towards a standstill.
    static float Brake(float speed, float dt, float deceleration);
    /// New x after one frame's forward `step`: closes a fraction of the gap to `targetX` but never
    /// moves sideways faster than `factor` times the forward travel.
    static float LateralMove(float x, float targetX, float step, float factor);
    /// Whether every axis of the two sizes is equal within float rounding.
    static bool SameScale(engine::Vector3 a, engine::Vector3 b);
    /// One frame of size approach at `velocity` per second.
    static engine::Vector3 ApproachScale(engine::Vector3 scale, engine::Vector3 target, float dt, float velocity);
    /// The new forward axis after moving by `movement` over a forward step of `step` units.
    static engine::Vector3 TurnForward(engine::Vector3 forward, engine::Vector3 movement, float step);
    /// Movements shorter than this (squared) count as standing still.
    static constexpr float k_MinMoveSqr = 9.9999994e-11f;

  private:
    engine::Ref<engine::Transform> m_Transform;
};

} // namespace RizevOderer::Runner
