#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"

namespace RizevOderer::Gameplay {

/// Raised when the level is won; no payload.
class LevelCompletedEvent : public Core::AbstractGameEvent {
  public:
    void Reset() override {}
};

} // namespace RizevOderer::Gameplay
