#pragma once
#include "game/Core/StateMachine/ILink.h"

#include <memory>

namespace RizevOderer::Core {

/// A link that always fires.
class Link : public ILink {
  public:
    explicit Link(const std::shared_ptr<IState>& nextState) : m_NextState(nextState) {}
    /// Always true; the target is none once its owner has let it go.
    bool Validate(std::shared_ptr<IState>& nextState) override {
        nextState = m_NextState.lock();
        return true;
    }

  private:
    std::weak_ptr<IState> m_NextState;
};

} // namespace RizevOderer::Core
