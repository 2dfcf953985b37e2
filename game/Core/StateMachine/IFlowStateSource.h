#pragma once
#include <string>

namespace RizevOderer::Core {

/// A component that runs a flow on a state machine and can say where the flow stands (for the run's
/// summary): the sequence manager names the current state's role in its graph, a plain flow the state's
/// Name.
class IFlowStateSource {
  public:
    virtual ~IFlowStateSource() = default;
    /// Empty when there is no current state (or it has no name).
    virtual std::string FlowStateName() const = 0;
};

} // namespace RizevOderer::Core
