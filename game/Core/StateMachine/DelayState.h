#pragma once
#include "game/Core/StateMachine/AbstractState.h"

namespace RizevOderer::Core {

/// Waits a number of seconds of game time (standing still while the time scale is 0).
class DelayState : public AbstractState {
  public:
    explicit DelayState(float delayInSeconds) : m_DelayInSeconds(delayInSeconds) {}
    std::string Name() const override { return "DelayState"; }
    engine::Routine Execute() override;

  private:
    float m_DelayInSeconds;
};

} // namespace RizevOderer::Core
