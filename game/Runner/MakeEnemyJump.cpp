/*
 * Hands an opponent that enters the trigger from scripted forward motion to physics, then starts
 * its jumping routine. Colliders without the enemy tag are ignored.
 */
#include "game/Runner/MakeEnemyJump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Runner/EnemyController.h"

void MakeEnemyJump::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, fuerzaEjeY);
    BR_FIELD(v, fuerzaEjeZ);
}

void MakeEnemyJump::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag(k_EnemyTag)) return;
    auto* enemy = go.GetComponent<RizevOderer::Runner::EnemyController>();
    if (!enemy) {
        engine::Log::Error("MakeEnemyJump on '" + gameObject().name() + "': '" + go.name() +
                           "' is tagged Enemy but has no EnemyController");
        return;
    }
    enemy->motion.m_AutoMoveForward = false;
    // The body may sit on a parent of the collider's object; without one the routine still starts,
    // but no impulse is given.
    if (engine::Rigidbody* body = go.GetComponentInParent<engine::Rigidbody>()) {
        // Forces do not move a kinematic body, so this must come before the impulse.
        body->isKinematic = false;
        body->useGravity = true;
        body->AddForce(engine::Vector3(0.0f, fuerzaEjeY, fuerzaEjeZ), engine::ForceMode::Impulse);
    }
    StartCoroutine(enemy->jumping(), "jumping");
}
