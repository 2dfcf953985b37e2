#pragma once
#include "game/Core/StateMachine/ILink.h"

#include <functional>
#include <memory>

namespace RizevOderer::Core {

/// A link that fires while its condition holds (asked each time the state's links are checked).
class ConditionLink : public ILink {
  public:
    ConditionLink(std::function<bool()> condition, const std::shared_ptr<IState>& nextState)
        : m_Condition(std::move(condition)), m_NextState(nextState) {}
    bool Validate(std::shared_ptr<IState>& nextState) override {
        nextState.reset();
        if (!m_Condition || !m_Condition()) return false;
        nextState = m_NextState.lock();
        return true;
    }

  private:
    std::function<bool()> m_Condition;
    std::weak_ptr<IState> m_NextState;
};

} // namespace RizevOderer::Core
