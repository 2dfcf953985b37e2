/*
 * Latches an event raised while the link is enabled, so that a Validate polled some frames later
 * still sees it.
 */
#include "game/Core/StateMachine/EventLink.h"

#include "engine/core/Log.h"

namespace RizevOderer::Core {

EventLink::EventLink(std::shared_ptr<AbstractGameEvent> gameEvent, const std::shared_ptr<IState>& nextState)
    : m_NextState(nextState), m_GameEvent(std::move(gameEvent)) {}

EventLink::~EventLink() {
    // The event was handed a plain pointer to this link, so it has to be withdrawn before the
    // link's memory goes.
    if (m_GameEvent) m_GameEvent->RemoveListener(this);
}

bool EventLink::Validate(std::shared_ptr<IState>& nextState) {
    nextState = nullptr;
    if (m_EventRaised) nextState = m_NextState.lock();
    return m_EventRaised;
}

void EventLink::Enable() {
    if (m_GameEvent)
        m_GameEvent->AddListener(this);
    else
        engine::Log::Error("EventLink: m_GameEvent is not set; the link cannot fire");
    m_EventRaised = false;
}

void EventLink::Disable() {
    if (m_GameEvent) m_GameEvent->RemoveListener(this);
    m_EventRaised = false;
}

} // namespace RizevOderer::Core
