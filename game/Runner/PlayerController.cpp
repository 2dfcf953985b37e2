#include "game/Runner/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Content/ShieldEffect.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructiblePlayer.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/RotateItems.h"
#include "game/Runner/RunnerMotion.h"

#include <algorithm>

namespace engine {
template <> struct EnumNames<RizevOderer::Runner::PlayerController::PlayerSpeedPreset> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Slow", 0}, {"Medium", 1}, {"Fast", 2}, {"Custom", 3}};
    }
};
} // namespace engine

namespace RizevOderer::Runner {

using engine::Time;
using engine::Vector3;

engine::Ref<PlayerController> PlayerController::s_Instance;

void PlayerController::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Animator);
    BR_FIELD(v, m_SkinnedMeshRenderer);
    BR_FIELD(v, m_PlayerSpeed);
    BR_FIELD(v, m_CustomPlayerSpeed);
    BR_FIELD(v, m_AccelerationSpeed);
    BR_FIELD(v, m_DecelerationSpeed);
    BR_FIELD(v, m_HorizontalSpeedFactor);
    BR_FIELD(v, m_ScaleVelocity);
    BR_FIELD(v, m_AutoMoveForward);
    BR_FIELD(v, stars1);
    BR_FIELD(v, stars2);
    BR_FIELD(v, shieldActivated);
    BR_FIELD(v, bubbleShield);
    BR_FIELD(v, sphereCollider);
    BR_FIELD(v, renderer);
    BR_FIELD(v, speedUpTime);
    BR_FIELD(v, speedDownTime);
    BR_FIELD(v, itemAura);
}

void PlayerController::Awake() {
    if (s_Instance && s_Instance.Get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    s_Instance = this;
    SetUp();
}

void PlayerController::SetUp() {
    m_Transform = &transform();
    m_StartPosition = transform().position();
    m_LastPosition = m_StartPosition;
    m_ZPos = m_StartPosition.z;
    m_DefaultScale = transform().localScale();
    m_Scale = m_TargetScale = m_DefaultScale;
    m_StartHeight = m_SkinnedMeshRenderer ? m_SkinnedMeshRenderer->bounds().size().y : 1.0f;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void PlayerController::Start() { PlayStars(false); }

void PlayerController::PlayStars(bool play) {
    for (engine::ParticleSystem* p : {stars1.Get(), stars2.Get()}) {
        if (!p) continue;
        if (play)
            p->Play();
        else
            p->Stop();
    }
}

float PlayerController::GetDefaultSpeed() const {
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

void PlayerController::ResetSpeed() {
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void PlayerController::AdjustSpeed(float speed) { m_TargetSpeed = std::max(m_TargetSpeed + speed, 0.0f); }

void PlayerController::AdjustScale(float scale) {
    m_TargetScale += Vector3(scale, scale, scale);
    m_TargetScale = Vector3::Max(m_TargetScale, Vector3(k_MinimumScale, k_MinimumScale, k_MinimumScale));
}

void PlayerController::ResetScale() { m_Scale = m_TargetScale = m_DefaultScale; }

Vector3 PlayerController::GetPlayerTop() const {
    return transform().position() + Vector3::Up() * (m_StartHeight * m_Scale.y - m_StartHeight);
}

void PlayerController::ResetPlayer() {
    transform().SetPosition(m_StartPosition);
    m_XPos = 0.0f;
    m_TargetPosition = 0.0f;
    m_ZPos = m_StartPosition.z;
    m_LastPosition = transform().position();
    m_HasInput = false;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
    m_Scale = m_TargetScale = m_DefaultScale;
}

void PlayerController::SpeedUp() {
    float now = Time::time();
    if (runHerido >= now) return;
    PlayStars(true);
    float left = std::max(runUntil - now, 0.0f);
    runUntil = now + static_cast<float>(speedUpTime) + left;
}

void PlayerController::SpeedDown() {
    float now = Time::time();
    if (m_Animator) m_Animator->SetBool("Herido", true);
    runUntil = 0.0f;
    float left = std::max(runHerido - now, 0.0f);
    runHerido = now + static_cast<float>(speedDownTime) + left;
}

void PlayerController::SetMaxXPosition(float levelWidth) { m_MaxXPosition = levelWidth * k_HalfWidth; }

void PlayerController::SetDeltaPosition(float d) {
    if (m_MaxXPosition == 0.0f)
        engine::Log::Error(
            "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If "
            "you are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    m_TargetPosition =
        engine::Mathf::Clamp(m_TargetPosition + 2.0f * m_MaxXPosition * d, -m_MaxXPosition, m_MaxXPosition);
    m_HasInput = true;
}

float PlayerController::PaceTarget(float now) {
    float target;
    if (runUntil > now) {
        target = k_SpeedUpPace;
        if (m_Animator) m_Animator->SetBool("Herido", false);
    } else if (runHerido > now) {
        target = k_HurtPace;
        PlayStars(false);
    } else {
        target = k_NormalPace;
        PlayStars(false);
        if (m_Animator) m_Animator->SetBool("Herido", false);
    }
    if (shieldActivated) target += k_ShieldBonus;
    return target;
}

void PlayerController::Update() {
    float dt = Time::deltaTime();
    float now = Time::time();
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->endMode) m_TargetSpeed = PaceTarget(now);
    if (endReached) m_TargetSpeed = 0.0f;

    engine::Transform& t = transform();
    if (!RunnerMotion::SameScale(t.localScale(), m_TargetScale)) {
        m_Scale = RunnerMotion::ApproachScale(m_Scale, m_TargetScale, dt, m_ScaleVelocity);
        t.SetLocalScale(m_Scale);
        for (engine::ParticleSystem* p : {stars1.Get(), stars2.Get()})
            if (p) p->startSize = m_Scale.x;
    }

    if (m_AutoMoveForward || m_HasInput)
        m_Speed = RunnerMotion::ApproachSpeed(m_Speed, m_TargetSpeed, dt, m_AccelerationSpeed, m_DecelerationSpeed);
    else
        m_Speed = RunnerMotion::Brake(m_Speed, dt, m_DecelerationSpeed);

    float step = dt * m_Speed;
    m_ZPos += step;
    if (m_HasInput) m_XPos = RunnerMotion::LateralMove(m_XPos, m_TargetPosition, step, m_HorizontalSpeedFactor);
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

// ---- Contact and power-ups ----------------------------------------------------------------

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::Vector3 p = transform().position();
    GameManager* gm = GameManager::Instance();
    Destructible* target = other.gameObject().GetComponent<Destructible>();
    if (shieldActivated || (gm && gm->endMode)) {
        if (target) target->Explode(p, 40.0f, 5.0f, 1, 999);
        return;
    }
    if (!target) return;
    if (other.CompareTag("Trap")) {
        target->Explode(p, 30.0f, 2.0f, -1, 1);
        if (auto* own = GetComponent<DestructiblePlayer>()) own->Explode(p);
        return;
    }
    if (PlayerController* live = Instance()) live->SpeedDown();
}

void PlayerController::ToggleShieldEffect() {
    if (!bubbleShield) return;
    if (auto* effect = bubbleShield->GetComponentInChildren<ShieldEffect>(true)) effect->Toggle();
}

void PlayerController::TripleWeapon(float itemTime) {
    if (itemAura) itemAura->SetActive(true);
    if (auto* cannon = GetComponent<Cannon>()) cannon->changeToAmetralladora();
    StartCoroutine(BackToNormalShot(itemTime), "BackToNormalShot");
}

void PlayerController::GrenadeWeapon(float itemTime) {
    if (itemAura) itemAura->SetActive(true);
    if (auto* cannon = GetComponent<Cannon>()) cannon->changeToGrenade();
    StartCoroutine(BackToNormalShot(itemTime), "BackToNormalShot");
}

void PlayerController::Shield(float itemTime) {
    shieldActivated = true;
    if (sphereCollider) sphereCollider->SetEnabled(true);
    if (bubbleShield) bubbleShield->SetActive(true);
    ToggleShieldEffect();
    StartCoroutine(BackToNormalShot(itemTime), "BackToNormalShot");
}

engine::Routine PlayerController::BackToNormalShot(float time) {
    co_await engine::WaitForSeconds{time};
    if (shieldActivated) {
        ToggleShieldEffect();
        shieldActivated = false;
        if (sphereCollider) sphereCollider->SetEnabled(false);
        if (bubbleShield) bubbleShield->SetActive(false);
    }
    if (itemAura) itemAura->SetActive(false);
    if (auto* cannon = GetComponent<Cannon>()) cannon->changeToNormal();
    if (GameManager* gm = GameManager::Instance())
        if (auto* roulette = gm->GetComponent<RotateItems>()) roulette->DeactivateRotator();
}

void PlayerController::ScaleSpeedEndGame(float p) {
    power = std::max(p, k_MinimumPower);
    if (GameManager* gm = GameManager::Instance()) gm->endMode = true;
    float s = power * 3.0f * 2.0f + 1.0f;
    m_TargetScale = Vector3(s, s, s);
    if (CameraManager* camera = CameraManager::Instance()) camera->PutSide();
    PlayStars(true);
    StartCoroutine(EndGameRun(), "EndGameRun");
}

engine::Routine PlayerController::EndGameRun() {
    // No cap: the dash keeps accelerating until the race manager stops the runner at the finish.
    while (!endReached) {
        m_TargetSpeed += power;
        co_await engine::WaitForSeconds{k_DashStep};
    }
}

} // namespace RizevOderer::Runner
