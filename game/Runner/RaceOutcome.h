#pragma once

namespace RizevOderer::Runner {

/// How a race stands: running until the first Win() or Lose(), which decides it for good.
enum class RaceOutcome { Running, Won, Lost };

} // namespace RizevOderer::Runner
