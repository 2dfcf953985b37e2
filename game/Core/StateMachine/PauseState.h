#pragma once
#include "game/Core/StateMachine/AbstractState.h"

#include <functional>

namespace RizevOderer::Core {

/// Stops game time while current: the time scale is 0 from Enter and 1 again at Exit (whatever it was
/// before the pause).
class PauseState : public AbstractState {
  public:
    explicit PauseState(std::function<void()> onPause = {}) : m_OnPause(std::move(onPause)) {}
    std::string Name() const override { return "PauseState"; }
    void Enter() override;
    engine::Routine Execute() override;
    void Exit() override;

  private:
    std::function<void()> m_OnPause;
};

} // namespace RizevOderer::Core
