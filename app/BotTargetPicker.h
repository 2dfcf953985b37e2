#pragma once
#include "app/BotTarget.h"

#include <vector>

namespace app {

/// Chooses what to shoot: a trap in the runner's path first (touching one loses the race), then the
/// mystery crate, a barrel among opponents, and otherwise the nearest opponent in reach.
class BotTargetPicker {
  public:
    /// Nearer than this the shot would pass over the target; further the arc cannot reach.
    float minAhead = 6.0f;
    float maxAhead = 42.0f;
    /// Half the width of the runner's path: a trap further aside is no danger.
    float pathHalfWidth = 1.8f;

    /// Index of the best target, or -1 when none is worth a shot. The target keyed `current` (0: none)
    /// is kept while it stays in reach and nothing more urgent shows up, so the drag is not thrown away.
    int Pick(const std::vector<BotTarget>& targets, engine::Vector3 runner, long long current) const;
    /// Far enough ahead to be hit and near enough to be reached: nothing else scores.
    bool InReach(engine::Vector3 target, engine::Vector3 runner) const {
        float ahead = target.z - runner.z;
        return !(ahead < minAhead || ahead > maxAhead);
    }
    /// Higher is better; below 0 not worth a shot.
    float Score(const BotTarget& t, engine::Vector3 runner) const;
};

} // namespace app
