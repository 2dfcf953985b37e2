#pragma once
#include "engine/core/Component.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"

#include <memory>

namespace RizevOderer::Core {

/// On an object with a trigger volume: raises m_Event each time the player's body enters it.
class TriggerEvent : public engine::Component {
  public:
    BR_COMPONENT(TriggerEvent)
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::shared_ptr<AbstractGameEvent> m_Event;

    static constexpr const char* k_PlayerTag = "Player";
};

} // namespace RizevOderer::Core
