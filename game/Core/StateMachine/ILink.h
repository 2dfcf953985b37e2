#pragma once
#include <memory>

namespace RizevOderer::Core {

class IState;

/// A way out of a state: fires (always, or once its event was raised) and names the next state.
class ILink {
  public:
    virtual ~ILink() = default;
    /// True when the link fires, with its target in `nextState` (none when it does not fire).
    virtual bool Validate(std::shared_ptr<IState>& nextState) = 0;
    /// Called when its state becomes current (through a link) and when it is left.
    virtual void Enable() {}
    virtual void Disable() {}
};

} // namespace RizevOderer::Core
