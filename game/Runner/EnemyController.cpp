/*
 * Runs an opponent in the race. On a random timer Update picks a new target speed and sideways
 * position, and motion eases towards them and places the runner. A jump breaks into this: jumping
 * sets saltando after a delay, and Update then waits for ground contact before it takes over the
 * movement again. Deaths and finishes are passed to the GameManager, if there is one.
 */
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

namespace RizevOderer::Runner {

using engine::Time;
using engine::Vector3;

void EnemyController::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Animator);
    BR_FIELD(v, m_SkinnedMeshRenderer);
    motion.Fields(v);
    BR_FIELD(v, minTimeBetweenMove);
    BR_FIELD(v, maxTimeBetweenMove);
    BR_FIELD(v, xRangeMovement);
    BR_FIELD(v, maxSpeed);
    BR_FIELD(v, minSpeed);
    BR_FIELD(v, colors);
    BR_FIELD(v, renderer);
}

void EnemyController::Awake() {
    motion.SetUp(transform(), m_SkinnedMeshRenderer.Get());
    // The sideways target starts at the current position, so the runner holds its line until the
    // first decision.
    motion.m_XPos = motion.m_StartPosition.x;
    nextMovement = Time::time() + m_Draws.Real(minTimeBetweenMove, maxTimeBetweenMove);
    motion.m_TargetPosition = motion.m_XPos;
    // The preset only names the speed; the opponent always starts at its custom pace.
    motion.m_TargetSpeed = motion.m_CustomPlayerSpeed;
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
    // The delay keeps Update's ground check off while the runner is still leaving the ground.
    co_await engine::WaitForSeconds{0.5f};
    if (self) saltando = true;
}

void EnemyController::hasDied() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The death is counted once however often this is called, while the manager is told each time.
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
        motion.m_AutoMoveForward = true;
        if (engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>()) {
            body->isKinematic = true;
            body->useGravity = false;
        }
        // The body may have moved during the jump, so the position is read back; the old values
        // would pull the runner to where it took off.
        Vector3 p = t.position();
        motion.m_XPos = p.x;
        motion.m_ZPos = p.z;
    }
    // This comes after the landing check, which can switch movement back on within the same frame.
    if (!motion.m_AutoMoveForward) return;

    if (nextMovement < now) {
        motion.m_TargetSpeed = m_Draws.Real(minSpeed, maxSpeed);
        motion.m_TargetPosition = m_Draws.Real(-xRangeMovement, xRangeMovement);
        // Later waits start from k_LaterDecisionMin; minTimeBetweenMove shapes only the first one.
        nextMovement = now + m_Draws.Real(k_LaterDecisionMin, maxTimeBetweenMove);
    }

    motion.ApproachTargetScale(dt);
    motion.ApproachTargetSpeed(dt);

    // Speed is eased first, so the step uses this frame's value: speed 10 over 0.02 seconds gives
    // 0.2.
    float step = dt * motion.m_Speed;
    motion.m_XPos =
        RunnerMotion::LateralMove(motion.m_XPos, motion.m_TargetPosition, step, motion.m_HorizontalSpeedFactor);
    motion.m_ZPos += step;
    motion.Place(step, dt, m_Animator.Get());
}

} // namespace RizevOderer::Runner
