/*
 * Reacts to a collider tagged as the player by doing two independent things: enabling the
 * opponents' jump collider and starting the fence's raising routine. If one target is missing,
 * that is logged and the other still happens.
 */
#include "game/Runner/FancePlayerActivation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "game/Runner/FenceManagement.h"

void FancePlayerActivation::Fields(engine::FieldVisitor& v) { BR_FIELD(v, enemyJump); }

void FancePlayerActivation::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    if (engine::BoxCollider* jump = enemyJump.Get())
        jump->SetEnabled(true);
    else
        engine::Log::Error("FancePlayerActivation on '" + gameObject().name() + "': enemyJump is not set");
    // The routine comes from the fence but is started on this component, which therefore owns it.
    if (FenceManagement* fence = GetComponentInParent<FenceManagement>())
        StartCoroutine(fence->FenceUp(), "FenceUp");
    else
        engine::Log::Error("FancePlayerActivation on '" + gameObject().name() + "': no FenceManagement on it or above");
}
