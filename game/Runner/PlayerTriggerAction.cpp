#include "Runner/PlayerTriggerAction.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"

void PlayerTriggerAction::Fields(engine::FieldVisitor& v) {
    v.Field("onPlayerEnter", onPlayerEnter);
    v.Field("once", once);
}

void PlayerTriggerAction::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    if (once && m_Fired) return;
    m_Fired = true;
    onPlayerEnter.Invoke();
}
