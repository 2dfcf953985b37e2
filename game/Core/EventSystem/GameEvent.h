#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"

namespace RizevOderer::Core {

/// An event without payload: the flow's continue, back and pause signals.
class GameEvent : public AbstractGameEvent {
  public:
    void Reset() override {}
};

} // namespace RizevOderer::Core
