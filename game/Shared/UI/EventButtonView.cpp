/*
 * Ties one button to one event while the view is enabled, carrying the listener id from OnEnable
 * to OnDisable.
 */
#include "game/Shared/UI/EventButtonView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

void EventButtonView::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_Event);
}

void EventButtonView::OnEnable() {
    if (!m_Button || !m_Event) {
        engine::Log::Error("View on '" + gameObject().name() + "': m_Button and m_Event must be set");
        return;
    }
    // The handler holds its own shared pointer, so the event stays alive and unchanged for this
    // listener even if m_Event is reassigned.
    std::shared_ptr<AbstractGameEvent> event = m_Event;
    m_ClickListener = m_Button->onClick.AddListener([event] { event->Raise(); });
}

void EventButtonView::OnDisable() {
    if (m_ClickListener && m_Button) m_Button->onClick.RemoveListener(m_ClickListener);
    // Zero means no listener, so a repeated OnDisable removes nothing.
    m_ClickListener = 0;
}

} // namespace RizevOderer::Core
