/*
 * Runs the bound calls when a collider tagged as the player enters.
 */
#include "game/Runner/PlayerTriggerAction.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"

void PlayerTriggerAction::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, onPlayerEnter);
    BR_FIELD(v, once);
}

void PlayerTriggerAction::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    if (once && m_Fired) return;
    // Set before the calls, so with once on, an entry during them is refused.
    m_Fired = true;
    onPlayerEnter.Invoke();
}
