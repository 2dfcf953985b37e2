#pragma once
#include "game/Runner/EnemyInformation.h"

namespace RizevOderer::Runner {

/// The results order: finished by time, then still running, then knocked out, furthest first.
class EnemyInformationComparer {
  public:
    /// -1 when x ranks before y, 1 when after, 0 when equal.
    static int Compare(const EnemyInformation& x, const EnemyInformation& y);
    /// Strict weak order for sorting.
    bool operator()(const EnemyInformation& x, const EnemyInformation& y) const { return Compare(x, y) < 0; }
};

} // namespace RizevOderer::Runner
