/*
 * Turns contact with a tagged body into one event carrying the item count, then switches its own
 * object off.
 */
#include "game/Runner/ItemPickupTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/Runner/ItemPickedEvent.h"

namespace RizevOderer::Gameplay {

void ItemPickupTrigger::Fields(engine::FieldVisitor& v) {
    Spawnable::Fields(v);
    BR_FIELD(v, m_PlayerTag);
    BR_FIELD(v, m_Event);
    BR_FIELD(v, m_Count);
}

void ItemPickupTrigger::OnTriggerEnter(engine::Collider& other) {
    // Other bodies leave the trigger active, so it goes on waiting for a tagged one.
    if (!other.gameObject().CompareTag(m_PlayerTag)) return;
    if (m_Event) {
        m_Event->Count = m_Count;
        m_Event->Raise();
    }
    gameObject().SetActive(false);
}

} // namespace RizevOderer::Gameplay
