/*
 * Drives the player's runner: each frame Update picks a target speed, lets the actual speed and
 * scale approach their targets, and moves the runner forward and sideways through its
 * RunnerMotion. Boosts and hits do not set the speed themselves; they move the runUntil and
 * runHerido deadlines, which PaceTarget turns into a pace on the next Update. The final dash works
 * differently: ScaleSpeedEndGame switches the race manager to endMode, and from then on EndGameRun
 * raises the target speed until endReached brings it to zero.
 */
#include "game/Runner/PlayerController.h"

#include "game/Runner/SaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Content/ShieldEffect.h"
#include "game/Core/Singleton/ClaimInstance.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructiblePlayer.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/RotateItems.h"
#include "game/Runner/RunnerMotion.h"

#include <algorithm>

namespace RizevOderer::Runner {

using engine::Time;
using engine::Vector3;

engine::Ref<PlayerController> PlayerController::s_Instance;

void PlayerController::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Animator);
    BR_FIELD(v, m_SkinnedMeshRenderer);
    motion.Fields(v);
    BR_FIELD(v, stars1);
    BR_FIELD(v, stars2);
    BR_FIELD(v, shieldActivated);
    BR_FIELD(v, bubbleShield);
    BR_FIELD(v, sphereCollider);
    BR_FIELD(v, renderer);
    BR_FIELD_IN(v, speedUpTime, 0, 3600);
    BR_FIELD_IN(v, speedDownTime, 0, 3600);
    BR_FIELD(v, itemAura);
    BR_FIELD(v, m_Catalog);
    BR_FIELD(v, m_CannonRenderers);
}

void PlayerController::Awake() {
    // A runner that fails to claim the instance leaves here, so its motion is never set up.
    if (!Core::ClaimInstance(s_Instance, this)) return;
    SetUp();
}

void PlayerController::SetUp() { motion.SetUp(transform(), m_SkinnedMeshRenderer.Get()); }

void PlayerController::Start() {
    PlayStars(false);
    WearWardrobe();
}

void PlayerController::WearWardrobe() {
    if (!m_Catalog) return;
    const Wardrobe wardrobe = SaveManager::LoadWardrobe();
    // An id the catalogue no longer sells keeps the runner's own look.
    if (const ShopItem* outfit = m_Catalog->Find(wardrobe.Outfit); outfit && renderer) {
        // This renderer's own copies: the shared materials dress every runner.
        const auto& materials = renderer->materials();
        // Slot 0 takes the outfit's main colour and slot 1 its accent; a renderer with fewer
        // materials takes just what fits.
        if (!materials.empty() && materials[0]) materials[0]->color = outfit->m_Color;
        if (materials.size() > 1 && materials[1]) materials[1]->color = outfit->m_AccentColor;
    }
    if (const ShopItem* cannon = m_Catalog->Find(wardrobe.Cannon))
        for (const auto& part : m_CannonRenderers)
            if (engine::Renderer* r = part.Get())
                if (auto material = r->material()) material->color = cannon->m_Color;
}

void PlayerController::PlayStars(bool play) {
    for (engine::ParticleSystem* p : {stars1.Get(), stars2.Get()}) {
        if (!p) continue;
        if (play)
            p->Play();
        else
            p->Stop();
    }
}

// Puts position, lane, speed and scale back to the start. The speed-up and hurt deadlines and the
// shield are not touched here.
void PlayerController::ResetPlayer() {
    RunnerMotion& m = motion;
    transform().SetPosition(m.m_StartPosition);
    m.m_XPos = 0.0f;
    m.m_TargetPosition = 0.0f;
    m.m_ZPos = m.m_StartPosition.z;
    // Read after the move, so it holds the start position and not the place where the run ended.
    m.m_LastPosition = transform().position();
    m.m_HasInput = false;
    m.ResetSpeed();
    m.ResetScale();
}

// A boost is refused while the runner is hurt. Otherwise its time is added to what is left of the
// last one: with speedUpTime 5, a call at 10 s while runUntil is 12 moves it to 17.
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
    // Hurt cancels a running boost. PaceTarget tests the boost first, so a leftover deadline would
    // hide the hurt pace.
    runUntil = 0.0f;
    // Hits add up as boosts do: with speedDownTime 2, a hit at 20 s while runHerido is 21 extends
    // it to 23.
    float left = std::max(runHerido - now, 0.0f);
    runHerido = now + static_cast<float>(speedDownTime) + left;
}

// Chooses the pace in the order boost, hurt, normal, and brings the stars and the "Herido"
// animation in line with it. The hurt branch leaves the animation flag alone because SpeedDown has
// already set it.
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
    // Added on top of whichever pace was chosen, so a shielded runner is faster even while hurt.
    if (shieldActivated) target += k_ShieldBonus;
    return target;
}

void PlayerController::Update() {
    float dt = Time::deltaTime();
    float now = Time::time();
    GameManager* gm = GameManager::Instance();
    // In endMode the timers must not set the target, or each frame would wipe out the speed
    // EndGameRun has built up.
    if (!gm || !gm->endMode) motion.m_TargetSpeed = PaceTarget(now);
    // Comes last so that reaching the finish overrides both the pace and the dash.
    if (endReached) motion.m_TargetSpeed = 0.0f;

    if (motion.ApproachTargetScale(dt))
        for (engine::ParticleSystem* p : {stars1.Get(), stars2.Get()})
            if (p) p->startSize = motion.m_Scale.x;
    motion.ApproachTargetSpeed(dt);

    // The same step feeds the forward and the sideways move, so lane changes scale with the
    // running speed.
    float step = dt * motion.m_Speed;
    motion.m_ZPos += step;
    if (motion.m_HasInput)
        motion.m_XPos =
            RunnerMotion::LateralMove(motion.m_XPos, motion.m_TargetPosition, step, motion.m_HorizontalSpeedFactor);
    motion.Place(step, dt, m_Animator.Get());
}

// ---- Contact and power-ups ----------------------------------------------------------------

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::Vector3 p = transform().position();
    GameManager* gm = GameManager::Instance();
    Destructible* target = other.gameObject().GetComponent<Destructible>();
    // A shielded or dashing runner breaks what it hits and returns before the trap and slow-down
    // cases, so the contact costs it nothing.
    if (shieldActivated || (gm && gm->endMode)) {
        if (target) target->Explode(p, 40.0f, 5.0f, 1, 999);
        return;
    }
    if (!target) return;
    // A trap breaks together with the runner's own destructible; any other destructible stays
    // whole here and just slows the runner down.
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

// Shared ending of the three power-ups: after the wait it undoes shield, aura and weapon alike,
// whichever of them started it.
engine::Routine PlayerController::BackToNormalShot(float time) {
    co_await engine::WaitForSeconds{time};
    // The effect is toggled, not set, so without this check the end of a weapon power-up would
    // flip a shield effect that was never started.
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
    // The floor keeps the dash accelerating even when the given power is zero or negative,
    // provided k_MinimumPower is above zero.
    power = std::max(p, k_MinimumPower);
    if (GameManager* gm = GameManager::Instance()) gm->endMode = true;
    // The runner grows with its power: 0.5 gives a target scale of 0.5 * 3 * 2 + 1 = 4 on every
    // axis.
    float s = power * 3.0f * 2.0f + 1.0f;
    motion.m_TargetScale = Vector3(s, s, s);
    if (CameraManager* camera = CameraManager::Instance()) camera->PutSide();
    PlayStars(true);
    StartCoroutine(EndGameRun(), "EndGameRun");
}

engine::Routine PlayerController::EndGameRun() {
    // No cap: the dash keeps accelerating until the race manager stops the runner at the finish.
    while (!endReached) {
        // Builds on the last target Update set, adding power once per k_DashStep: at power 0.5,
        // four steps add 2. When endReached is set during the wait, the loop ends without another
        // increase.
        motion.m_TargetSpeed += power;
        co_await engine::WaitForSeconds{k_DashStep};
    }
}

} // namespace RizevOderer::Runner
