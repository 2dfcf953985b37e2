#pragma once
#include "engine/core/Vector3.h"

namespace app {

/// Something the bot may shoot at, as it sees it this frame.
struct BotTarget {
    enum class Kind { Trap, Crate, Barrel, Opponent };
    Kind kind = Kind::Opponent;
    engine::Vector3 position;
    /// Units per second along the track, now and where it is heading (a runner speeds up to it).
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    /// Height of its body above its position (0: aim at the ground point only).
    float height = 0.0f;
    /// An opponent on course to finish ahead of the runner.
    bool threat = false;
    /// Opponents within blast reach (barrels only).
    int opponentsNear = 0;
    /// Its component's creation order: never given twice, so a target that died is never taken for a
    /// new one that happens to lie at its address (0: none).
    long long key = 0;
};

} // namespace app
