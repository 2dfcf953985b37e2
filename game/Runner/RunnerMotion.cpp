/*
 * Holds a runner's pace, size and position and writes them to its transform. AdjustSpeed,
 * AdjustScale and SetDeltaPosition only move targets; the Approach methods bring the current
 * values towards them over the frames. SetUp must come first, as it supplies the transform and the
 * starting values. Place does not advance m_XPos or m_ZPos itself, so the caller updates them
 * before calling it.
 */
#include "game/Runner/RunnerMotion.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace engine {
// Maps the preset names to numbers; these must match the values of PlayerSpeedPreset.
template <> struct EnumNames<RizevOderer::Runner::RunnerMotion::PlayerSpeedPreset> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Slow", 0}, {"Medium", 1}, {"Fast", 2}, {"Custom", 3}};
    }
};
} // namespace engine

namespace RizevOderer::Runner {

using engine::Mathf;
using engine::Vector3;

void RunnerMotion::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_PlayerSpeed);
    BR_FIELD(v, m_CustomPlayerSpeed);
    BR_FIELD(v, m_AccelerationSpeed);
    BR_FIELD(v, m_DecelerationSpeed);
    BR_FIELD(v, m_HorizontalSpeedFactor);
    BR_FIELD(v, m_ScaleVelocity);
    BR_FIELD(v, m_AutoMoveForward);
}

void RunnerMotion::SetUp(engine::Transform& t, const engine::SkinnedMeshRenderer* mesh) {
    m_Transform = &t;
    m_StartPosition = t.position();
    m_LastPosition = m_StartPosition;
    m_ZPos = m_StartPosition.z;
    m_DefaultScale = t.localScale();
    m_Scale = m_TargetScale = m_DefaultScale;
    m_StartHeight = mesh ? mesh->bounds().size().y : 1.0f;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

float RunnerMotion::GetDefaultSpeed() const {
    switch (m_PlayerSpeed) {
    case PlayerSpeedPreset::Slow:
        return 5.0f;
    case PlayerSpeedPreset::Medium:
        return 10.0f;
    case PlayerSpeedPreset::Fast:
        return 20.0f;
    case PlayerSpeedPreset::Custom:
        return m_CustomPlayerSpeed;
    }
    // Reached only if m_PlayerSpeed holds a number outside the enum; it then runs at the Medium
    // pace.
    return 10.0f;
}

void RunnerMotion::ResetSpeed() {
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void RunnerMotion::AdjustSpeed(float speed) { m_TargetSpeed = std::max(m_TargetSpeed + speed, 0.0f); }

void RunnerMotion::AdjustScale(float scale) {
    m_TargetScale += Vector3(scale, scale, scale);
    m_TargetScale = Vector3::Max(m_TargetScale, Vector3(k_MinimumScale, k_MinimumScale, k_MinimumScale));
}

// Leaves the transform alone. The next ApproachTargetScale finds it differing from the target and
// applies the default size in one go, since m_Scale is already there.
void RunnerMotion::ResetScale() { m_Scale = m_TargetScale = m_DefaultScale; }

Vector3 RunnerMotion::GetPlayerTop() const {
    Vector3 position = m_Transform ? m_Transform->position() : m_StartPosition;
    // Uses the current size, not the target: a set-up height of 2 at scale 1.5 raises the point by
    // 1.
    return position + Vector3::Up() * (m_StartHeight * m_Scale.y - m_StartHeight);
}

void RunnerMotion::SetMaxXPosition(float levelWidth) { m_MaxXPosition = levelWidth * k_HalfWidth; }

void RunnerMotion::SetDeltaPosition(float d) {
    if (m_MaxXPosition == 0.0f)
        engine::Log::Error(
            "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If "
            "you are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    // The input is a fraction of the level width: at width 8 the limit is 4, and 0.25 shifts the
    // target by 2. With a limit of 0 the target is pinned to 0.
    m_TargetPosition = Mathf::Clamp(m_TargetPosition + 2.0f * m_MaxXPosition * d, -m_MaxXPosition, m_MaxXPosition);
    m_HasInput = true;
}

bool RunnerMotion::ApproachTargetScale(float dt) {
    if (!m_Transform || SameScale(m_Transform->localScale(), m_TargetScale)) return false;
    m_Scale = ApproachScale(m_Scale, m_TargetScale, dt, m_ScaleVelocity);
    m_Transform->SetLocalScale(m_Scale);
    return true;
}

void RunnerMotion::ApproachTargetSpeed(float dt) {
    // Without auto-run, the pace holds only while there is input; CancelMovement makes the next
    // call brake.
    if (m_AutoMoveForward || m_HasInput)
        m_Speed = ApproachSpeed(m_Speed, m_TargetSpeed, dt, m_AccelerationSpeed, m_DecelerationSpeed);
    else
        m_Speed = Brake(m_Speed, dt, m_DecelerationSpeed);
}

void RunnerMotion::Place(float step, float dt, engine::Animator* animator) {
    if (!m_Transform) return;
    engine::Transform& t = *m_Transform;
    Vector3 pos(m_XPos, t.position().y, m_ZPos);
    // The heading does not depend on the position: both go in one change, so the runner's subtree
    // (figure, overhead display) is marked moved once a frame.
    Vector3 moved = pos - m_LastPosition;
    Vector3 f;
    if (moved.SqrMagnitude() >= k_MinMoveSqr) f = TurnForward(t.forward(), moved, step);
    // Tested again because the blended heading can itself come out near zero, when the movement
    // points against the current forward, and that gives no direction to look along.
    if (f.SqrMagnitude() > k_MinMoveSqr)
        t.SetPositionAndRotation(pos, engine::Quaternion::LookRotation(f));
    else
        t.SetPosition(pos);
    // Measured from the distance really covered, sideways included, so it must run before
    // m_LastPosition is updated. The dt test avoids a division by zero.
    if (dt > 0.0f && animator) animator->SetFloat(s_Speed, Vector3::Distance(pos, m_LastPosition) / dt);
    m_LastPosition = t.position();
}

float RunnerMotion::ApproachSpeed(float speed, float target, float dt, float acceleration, float deceleration) {
    if (speed > target) return std::max(speed - dt * deceleration, target);
    if (speed < target) return std::min(speed + dt * acceleration, target);
    return speed;
}

float RunnerMotion::Brake(float speed, float dt, float deceleration) {
    return std::max(speed - dt * deceleration, 0.0f);
}

float RunnerMotion::LateralMove(float x, float targetX, float step, float factor) {
    // Serves as both the fraction of the gap and the cap. From 0 towards 2 with step 0.4 and
    // factor 0.5, the limit is 0.2: the wanted move of 0.4 is cut to 0.2.
    float limit = step * factor;
    float move = (targetX - x) * Mathf::Clamp01(limit);
    move = Mathf::Clamp(move, -limit, limit);
    return x + move;
}

bool RunnerMotion::SameScale(Vector3 a, Vector3 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

Vector3 RunnerMotion::ApproachScale(Vector3 scale, Vector3 target, float dt, float velocity) {
    // Closes a share of the remaining gap, so growth slows near the target: at dt 0.1 and velocity
    // 2, a size going from 1 to 2 passes 1.2, then 1.36.
    float t = Mathf::Clamp01(dt * velocity);
    return scale + (target - scale) * t;
}

Vector3 RunnerMotion::TurnForward(Vector3 forward, Vector3 movement, float step) {
    float len = movement.Magnitude();
    // Tiny movements give a zero direction instead of a division by almost nothing.
    Vector3 d = len > 0.00001f ? movement / len : Vector3::Zero();
    // Turning depends on distance, not time: a step of 0.25 blends a quarter of the way, and 1 or
    // more faces the movement fully. The result is not normalised.
    return forward + (d - forward) * Mathf::Clamp01(step);
}

} // namespace RizevOderer::Runner
