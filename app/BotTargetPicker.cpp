#include "app/BotTargetPicker.h"

#include <cmath>

namespace app {

float BotTargetPicker::Score(const BotTarget& t, engine::Vector3 runner) const {
    if (!InReach(t.position, runner)) return -1.0f;
    float ahead = t.position.z - runner.z;
    float side = std::fabs(t.position.x - runner.x);
    switch (t.kind) {
    case BotTarget::Kind::Trap:
        return side <= pathHalfWidth ? 1000.0f - ahead : -1.0f;
    case BotTarget::Kind::Crate:
        return 500.0f - ahead;
    case BotTarget::Kind::Barrel:
        return t.opponentsNear > 0 ? 200.0f + 60.0f * static_cast<float>(t.opponentsNear) - ahead : -1.0f;
    case BotTarget::Kind::Opponent:
        // The ones that would beat the runner first; the rest it overtakes anyway.
        return (t.threat ? 140.0f : 100.0f) - ahead - 0.5f * side;
    }
    return -1.0f;
}

int BotTargetPicker::Pick(const std::vector<BotTarget>& targets, engine::Vector3 runner, long long current) const {
    int best = -1, kept = -1;
    float bestScore = -1.0f;
    for (size_t i = 0; i < targets.size(); ++i) {
        float s = Score(targets[i], runner);
        if (s < 0.0f) continue;
        if (current != 0 && targets[i].key == current) kept = static_cast<int>(i);
        if (s > bestScore) {
            bestScore = s;
            best = static_cast<int>(i);
        }
    }
    // Only a more urgent kind (a trap ahead of an opponent) takes over from the target being aimed at.
    if (kept >= 0 && best >= 0 && targets[static_cast<size_t>(best)].kind >= targets[static_cast<size_t>(kept)].kind)
        return kept;
    return best;
}

} // namespace app
