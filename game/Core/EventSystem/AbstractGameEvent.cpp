#include "game/Core/EventSystem/AbstractGameEvent.h"

#include <algorithm>

namespace RizevOderer::Core {

void AbstractGameEvent::DropDestroyed() {
    std::erase_if(m_EventListeners, [](const Entry& e) { return e.alive.expired(); });
}

void AbstractGameEvent::AddListener(IGameEventListener* listener) {
    if (!listener) return;
    // Dead entries go first: a new listener may live at the address of a destroyed one.
    DropDestroyed();
    if (HasListener(listener)) return;
    m_EventListeners.push_back({listener, listener->AliveToken(), m_NextSequence++});
}

void AbstractGameEvent::RemoveListener(IGameEventListener* listener) {
    DropDestroyed();
    auto it = std::find_if(m_EventListeners.begin(), m_EventListeners.end(),
                           [listener](const Entry& e) { return e.listener == listener; });
    if (it != m_EventListeners.end()) m_EventListeners.erase(it);
}

void AbstractGameEvent::Raise() {
    // A listener may drop the last reference to this event (its component destroyed in the handler):
    // the walk and the Reset after it still need the event. Null for an event nobody shares.
    const std::shared_ptr<AbstractGameEvent> keepAlive = weak_from_this().lock();
    // Walks down by index, re-reading the list each step. Entries keep their registration order, so the
    // next listener to call is the newest one older than the last called: that rule skips listeners
    // added during the raise and never reaches one twice, even when a listener removes several others.
    std::uint64_t calledBelow = m_NextSequence;
    std::size_t i = m_EventListeners.size();
    for (;;) {
        i = std::min(i, m_EventListeners.size());
        while (i > 0 && m_EventListeners[i - 1].sequence >= calledBelow)
            --i;
        if (i == 0) break;
        --i;
        Entry entry = m_EventListeners[i];
        calledBelow = entry.sequence;
        if (entry.alive.expired()) {
            m_EventListeners.erase(m_EventListeners.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.listener->OnEventRaised();
    }
    Reset();
}

std::size_t AbstractGameEvent::ListenerCount() const {
    return static_cast<std::size_t>(std::count_if(m_EventListeners.begin(), m_EventListeners.end(),
                                                  [](const Entry& e) { return !e.alive.expired(); }));
}

bool AbstractGameEvent::HasListener(const IGameEventListener* listener) const {
    return std::any_of(m_EventListeners.begin(), m_EventListeners.end(),
                       [listener](const Entry& e) { return e.listener == listener && !e.alive.expired(); });
}

} // namespace RizevOderer::Core
