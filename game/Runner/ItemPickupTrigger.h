#pragma once
#include "game/Runner/Spawnable.h"

#include <memory>
#include <string>

namespace RizevOderer::Gameplay {

class ItemPickedEvent;

/// A one-time pick-up: the first body with the player's tag reports `m_Count` through the event and
/// the trigger's object goes away for the rest of the level (a level reset does not bring it back).
class ItemPickupTrigger : public Runner::Spawnable {
  public:
    BR_COMPONENT(ItemPickupTrigger)
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::string m_PlayerTag = "Player";
    /// Optional; without it the trigger still goes away.
    std::shared_ptr<ItemPickedEvent> m_Event;
    int m_Count = 1;
};

} // namespace RizevOderer::Gameplay
