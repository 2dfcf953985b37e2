#include "game/Runner/EnemyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/RacePrefs.h"
#include "game/Runner/RunnerMotion.h"

#include <algorithm>

namespace engine {
template <> struct EnumNames<RizevOderer::Runner::EnemyController::PlayerSpeedPreset> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Slow", 0}, {"Medium", 1}, {"Fast", 2}, {"Custom", 3}};
    }
};
} // namespace engine

namespace RizevOderer::Runner {

using engine::Time;
using engine::Vector3;

void EnemyController::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Animator);
    BR_FIELD(v, m_SkinnedMeshRenderer);
    BR_FIELD(v, m_PlayerSpeed);
    BR_FIELD(v, m_CustomPlayerSpeed);
    BR_FIELD(v, m_AccelerationSpeed);
    BR_FIELD(v, m_DecelerationSpeed);
    BR_FIELD(v, m_HorizontalSpeedFactor);
    BR_FIELD(v, m_ScaleVelocity);
    BR_FIELD(v, m_AutoMoveForward);
    BR_FIELD(v, minTimeBetweenMove);
    BR_FIELD(v, maxTimeBetweenMove);
    BR_FIELD(v, xRangeMovement);
    BR_FIELD(v, maxSpeed);
    BR_FIELD(v, minSpeed);
    BR_FIELD(v, colors);
    BR_FIELD(v, renderer);
}

void EnemyController::Awake() {
    engine::Transform& t = transform();
    Vector3 p = t.position();
    m_XPos = p.x;
    m_ZPos = p.z;
    m_Transform = &t;
    m_StartPosition = p;
    m_LastPosition = p;
    m_DefaultScale = t.localScale();
    m_Scale = m_TargetScale = m_DefaultScale;
    m_StartHeight = m_SkinnedMeshRenderer ? m_SkinnedMeshRenderer->bounds().size().y : 1.0f;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
    nextMovement = Time::time() + m_Draws.Real(minTimeBetweenMove, maxTimeBetweenMove);
    m_TargetPosition = m_XPos;
    // The preset only names the speed; the opponent always starts at its custom pace.
    m_TargetSpeed = m_CustomPlayerSpeed;
}

float EnemyController::GetDefaultSpeed() const {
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
    return 10.0f;
}

void EnemyController::ResetSpeed() {
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void EnemyController::AdjustSpeed(float speed) { m_TargetSpeed = std::max(m_TargetSpeed + speed, 0.0f); }

void EnemyController::AdjustScale(float scale) {
    m_TargetScale += Vector3(scale, scale, scale);
    m_TargetScale = Vector3::Max(m_TargetScale, Vector3(k_MinimumScale, k_MinimumScale, k_MinimumScale));
}

void EnemyController::ResetScale() { m_Scale = m_TargetScale = m_DefaultScale; }

Vector3 EnemyController::GetPlayerTop() const {
    return transform().position() + Vector3::Up() * (m_StartHeight * m_Scale.y - m_StartHeight);
}

void EnemyController::SetMaxXPosition(float levelWidth) { m_MaxXPosition = levelWidth * k_HalfWidth; }

void EnemyController::SetDeltaPosition(float d) {
    if (m_MaxXPosition == 0.0f)
        engine::Log::Error(
            "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If "
            "you are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    m_TargetPosition =
        engine::Mathf::Clamp(m_TargetPosition + 2.0f * m_MaxXPosition * d, -m_MaxXPosition, m_MaxXPosition);
    m_HasInput = true;
}

void EnemyController::RandomColor() {
    if (colors.empty() || !renderer) return;
    auto material = renderer->material();
    if (!material) return;
    material->color = colors[static_cast<size_t>(m_Draws.Integer(0, static_cast<int>(colors.size()) - 1))];
}

engine::Routine EnemyController::jumping() {
    if (m_Animator) m_Animator->SetInteger("JumpRandom", m_Draws.Integer(1, 2));
    // The jump trigger owns this routine, so the runner may have been knocked out meanwhile.
    engine::Ref<EnemyController> self(this);
    co_await engine::WaitForSeconds{0.5f};
    if (self) saltando = true;
}

void EnemyController::hasDied() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (!hasDiedVar) {
        RacePrefs::AddDestroyed();
        hasDiedVar = true;
    }
    gm->enemyHasDied(id, transform().position().z);
}

void EnemyController::hasFinished() {
    if (GameManager* gm = GameManager::Instance()) gm->enemyHasFinished(id);
}

void EnemyController::Update() {
    float dt = Time::deltaTime();
    float now = Time::time();
    engine::Transform& t = transform();
    if (saltando && OnGround(t.position().y)) {
        if (m_Animator) m_Animator->SetInteger("JumpRandom", 0);
        saltando = false;
        m_AutoMoveForward = true;
        if (engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>()) {
            body->isKinematic = true;
            body->useGravity = false;
        }
        Vector3 p = t.position();
        m_XPos = p.x;
        m_ZPos = p.z;
    }
    if (!m_AutoMoveForward) return;

    if (nextMovement < now) {
        m_TargetSpeed = m_Draws.Real(minSpeed, maxSpeed);
        m_TargetPosition = m_Draws.Real(-xRangeMovement, xRangeMovement);
        nextMovement = now + m_Draws.Real(k_LaterDecisionMin, maxTimeBetweenMove);
    }

    if (!RunnerMotion::SameScale(t.localScale(), m_TargetScale)) {
        m_Scale = RunnerMotion::ApproachScale(m_Scale, m_TargetScale, dt, m_ScaleVelocity);
        t.SetLocalScale(m_Scale);
    }
    m_Speed = RunnerMotion::ApproachSpeed(m_Speed, m_TargetSpeed, dt, m_AccelerationSpeed, m_DecelerationSpeed);

    float step = dt * m_Speed;
    m_XPos = RunnerMotion::LateralMove(m_XPos, m_TargetPosition, step, m_HorizontalSpeedFactor);
    m_ZPos += step;
    Vector3 pos(m_XPos, t.position().y, m_ZPos);
    t.SetPosition(pos);

    if (dt > 0.0f && m_Animator) m_Animator->SetFloat(s_Speed, Vector3::Distance(pos, m_LastPosition) / dt);
    Vector3 moved = pos - m_LastPosition;
    if (moved.SqrMagnitude() >= RunnerMotion::k_MinMoveSqr) {
        Vector3 f = RunnerMotion::TurnForward(t.forward(), moved, step);
        if (f.SqrMagnitude() > RunnerMotion::k_MinMoveSqr) t.SetRotation(engine::Quaternion::LookRotation(f));
    }
    m_LastPosition = t.position();
}

} // namespace RizevOderer::Runner
