#pragma once
#include "engine/core/Component.h"
#include "game/Runner/RaceOutcome.h"

namespace RizevOderer::Runner {

/// A component told how the race it listens to ended (GameManager::AddEndListener). The race knows
/// nothing else of its host.
class RaceEndListener : public engine::Component {
  public:
    /// Once per race, with the outcome of the first Win() or Lose().
    virtual void RaceEnded(RaceOutcome outcome) = 0;
};

} // namespace RizevOderer::Runner
