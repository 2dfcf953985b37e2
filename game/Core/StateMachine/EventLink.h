#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/EventSystem/IGameEventListener.h"
#include "game/Core/StateMachine/ILink.h"

#include <memory>

namespace RizevOderer::Core {

/// A link that fires once its event has been raised while the link listened (between its state's
/// EnableLinks and DisableLinks). Enabling and disabling clear the latch.
class EventLink : public ILink, public IGameEventListener {
  public:
    EventLink(std::shared_ptr<AbstractGameEvent> gameEvent, const std::shared_ptr<IState>& nextState);
    ~EventLink() override;
    EventLink(const EventLink&) = delete;
    EventLink& operator=(const EventLink&) = delete;

    /// Returns the latch (which it leaves set), with the target when it is set.
    bool Validate(std::shared_ptr<IState>& nextState) override;
    void OnEventRaised() override { m_EventRaised = true; }
    /// Registers with the event; without one, one error line and the link never fires.
    void Enable() override;
    void Disable() override;

    bool EventRaised() const { return m_EventRaised; }

  private:
    std::weak_ptr<IState> m_NextState;
    std::shared_ptr<AbstractGameEvent> m_GameEvent;
    bool m_EventRaised = false;
};

} // namespace RizevOderer::Core
