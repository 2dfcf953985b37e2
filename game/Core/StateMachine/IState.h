#pragma once
#include "engine/core/Routine.h"

#include <memory>

namespace RizevOderer::Core {

class ILink;

/// A state of the flow: an entry action, a body that runs as a routine, an exit action, and its links.
/// States and links are owned by whoever builds the graph; links name their targets without owning them.
class IState {
  public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual engine::Routine Execute() = 0;
    virtual void Exit() = 0;
    virtual void AddLink(std::shared_ptr<ILink> link) = 0;
    virtual void RemoveLink(const std::shared_ptr<ILink>& link) = 0;
    virtual void RemoveAllLinks() = 0;
    /// True when a link fired, with its target in `nextState`.
    virtual bool ValidateLinks(std::shared_ptr<IState>& nextState) = 0;
    virtual void EnableLinks() = 0;
    virtual void DisableLinks() = 0;
};

} // namespace RizevOderer::Core
