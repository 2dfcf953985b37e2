#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/EventSystem/IGameEventListener.h"

#include <functional>
#include <memory>

namespace engine {
class FieldVisitor;
}

namespace RizevOderer::Core {

/// A listener record that a component embeds in its scene data: the event comes from data, the handler
/// from the owning component's code. Destroyed with its owner, it is never called afterwards.
class GenericGameEventListener : public IGameEventListener {
  public:
    std::shared_ptr<AbstractGameEvent> m_Event;
    /// Not scene data; assigned by the owning component.
    std::function<void()> EventHandler;

    void Fields(engine::FieldVisitor& v);

    /// Registers with m_Event; without an event, one error line and nothing else.
    void Subscribe();
    void Unsubscribe();
    void OnEventRaised() override;
};

} // namespace RizevOderer::Core
