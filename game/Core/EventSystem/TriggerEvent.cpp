#include "game/Core/EventSystem/TriggerEvent.h"

#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"

namespace RizevOderer::Core {

void TriggerEvent::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_Event); }

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(k_PlayerTag)) return;
    // An unset event is allowed: the volume then does nothing.
    if (!m_Event) return;
    m_Event->Raise();
}

} // namespace RizevOderer::Core
