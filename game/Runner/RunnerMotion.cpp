#include "game/Runner/RunnerMotion.h"

#include "engine/core/Mathf.h"

#include <algorithm>

namespace RizevOderer::Runner {

using engine::Mathf;
using engine::Vector3;

float RunnerMotion::ApproachSpeed(float speed, float target, float dt, float acceleration, float deceleration) {
    if (speed > target) return std::max(speed - dt * deceleration, target);
    if (speed < target) return std::min(speed + dt * acceleration, target);
    return speed;
}

float RunnerMotion::Brake(float speed, float dt, float deceleration) {
    return std::max(speed - dt * deceleration, 0.0f);
}

float RunnerMotion::LateralMove(float x, float targetX, float step, float factor) {
    float limit = step * factor;
    float move = (targetX - x) * Mathf::Clamp01(limit);
    move = Mathf::Clamp(move, -limit, limit);
    return x + move;
}

bool RunnerMotion::SameScale(Vector3 a, Vector3 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

Vector3 RunnerMotion::ApproachScale(Vector3 scale, Vector3 target, float dt, float velocity) {
    float t = Mathf::Clamp01(dt * velocity);
    return scale + (target - scale) * t;
}

Vector3 RunnerMotion::TurnForward(Vector3 forward, Vector3 movement, float step) {
    float len = movement.Magnitude();
    Vector3 d = len > 0.00001f ? movement / len : Vector3::Zero();
    return forward + (d - forward) * Mathf::Clamp01(step);
}

} // namespace RizevOderer::Runner
