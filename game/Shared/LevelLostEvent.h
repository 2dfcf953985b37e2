#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"

namespace RizevOderer::Gameplay {

/// Raised when the level is lost; no payload.
class LevelLostEvent : public Core::AbstractGameEvent {
  public:
    void Reset() override {}
};

} // namespace RizevOderer::Gameplay
