#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"

namespace RizevOderer::Gameplay {

/// Raised when items are picked up. The raiser sets `Count` just before Raise(); listeners read it while
/// they are called; afterwards it is -1 (no payload) again.
class ItemPickedEvent : public Core::AbstractGameEvent {
  public:
    int Count = -1;
    void Reset() override { Count = -1; }
};

} // namespace RizevOderer::Gameplay
