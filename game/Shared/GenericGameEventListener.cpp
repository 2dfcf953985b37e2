/*
 * Links an event chosen in scene data to a handler assigned in code, and does nothing when raised
 * without a handler.
 */
#include "game/Shared/GenericGameEventListener.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

void GenericGameEventListener::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_Event); }

void GenericGameEventListener::Subscribe() {
    if (!m_Event) {
        engine::Log::Error("GenericGameEventListener: m_Event is not set; the listener cannot subscribe");
        return;
    }
    // Unsubscribe passes the same address, so this object must not move while subscribed.
    m_Event->AddListener(this);
}

void GenericGameEventListener::Unsubscribe() {
    // Without an event it never subscribed; Subscribe has said so already.
    if (m_Event) m_Event->RemoveListener(this);
}

void GenericGameEventListener::OnEventRaised() {
    // Calling an empty std::function would throw.
    if (EventHandler) EventHandler();
}

} // namespace RizevOderer::Core
