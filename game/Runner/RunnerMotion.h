#pragma once
#include "engine/core/Vector3.h"

namespace RizevOderer::Runner {

/// The motion rules shared by the player's runner and the opponents.
class RunnerMotion {
  public:
    /// Moves `speed` towards `target` at `acceleration` (rising) or `deceleration` (falling), never past it.
    static float ApproachSpeed(float speed, float target, float dt, float acceleration, float deceleration);
    /// Brakes towards a standstill.
    static float Brake(float speed, float dt, float deceleration);
    /// New x after one frame's forward `step`: closes a fraction of the gap to `targetX` but never
    /// moves sideways faster than `factor` times the forward travel.
    static float LateralMove(float x, float targetX, float step, float factor);
    /// Whether every axis of the two sizes is equal within float rounding.
    static bool SameScale(engine::Vector3 a, engine::Vector3 b);
    /// One frame of size approach at `velocity` per second.
    static engine::Vector3 ApproachScale(engine::Vector3 scale, engine::Vector3 target, float dt, float velocity);
    /// The new forward axis after moving by `movement` over a forward step of `step` units.
    static engine::Vector3 TurnForward(engine::Vector3 forward, engine::Vector3 movement, float step);
    /// Movements shorter than this (squared) count as standing still.
    static constexpr float k_MinMoveSqr = 9.9999994e-11f;
};

} // namespace RizevOderer::Runner
