#pragma once
#include "game/Core/StateMachine/AbstractState.h"

#include <functional>

namespace RizevOderer::Core {

/// A plain state: its body waits one frame, then calls its callback.
class State : public AbstractState {
  public:
    explicit State(std::function<void()> onExecute = {}) : m_OnExecute(std::move(onExecute)) {}
    engine::Routine Execute() override;

  private:
    std::function<void()> m_OnExecute;
};

} // namespace RizevOderer::Core
