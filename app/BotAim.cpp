#include "app/BotAim.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float k_Gravity = 9.81f;
float Flat(engine::Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float Elevation(engine::Vector3 v) { return std::atan2(v.y, Flat(v)) * engine::Mathf::Rad2Deg; }
float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}
} // namespace

float BotAim::Heading(engine::Vector3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

float BotAim::FlatRange(float speed, float elevationDeg) {
    return speed * speed * std::sin(2.0f * elevationDeg * engine::Mathf::Deg2Rad) / k_Gravity;
}

engine::Vector2 BotAim::Correction(const View& view, float headingError, float rangeError, float elevationDeg) const {
    float k = std::max(view.degreesPerPixel, 1e-4f);
    // Range gained per degree of elevation; near 45 degrees it vanishes, so keep a floor with its sign.
    float perDegree = 2.0f * view.launchSpeed * view.launchSpeed * std::cos(2.0f * elevationDeg * engine::Mathf::Deg2Rad) /
                      k_Gravity * engine::Mathf::Deg2Rad;
    if (std::fabs(perDegree) < 0.3f) perDegree = perDegree < 0.0f ? -0.3f : 0.3f;
    // Right turns the aim left; up lowers it.
    return {-headingError / k, -(rangeError / perDegree) / k};
}

engine::Vector2 BotAim::Clamp(const View& view, engine::Vector2 p) const {
    return {engine::Mathf::Clamp(p.x, margin, view.screen.x - margin), engine::Mathf::Clamp(p.y, margin, view.screen.y - margin)};
}

engine::Vector2 BotAim::StartPosition(const View& view) const {
    engine::Vector3 toTarget = view.target - view.muzzle;
    float elevation = Elevation(view.launchDirection);
    float headingError = WrapDegrees(Heading(toTarget) - Heading(view.launchDirection));
    float rangeError = Flat(toTarget) - FlatRange(view.launchSpeed, elevation);
    engine::Vector2 need = Correction(view, headingError, rangeError, elevation);
    engine::Vector2 centre = view.screen * 0.5f;
    return Clamp(view, centre - need * 0.5f);
}

BotAim::Step BotAim::Next(const View& view, engine::Vector2 finger) const {
    Step step;
    step.finger = finger;
    if (!view.arc || view.arc->size() < 2) return step;
    const auto& arc = *view.arc;
    engine::Vector3 end = arc.back() - view.muzzle;
    engine::Vector3 toTarget = view.target - view.muzzle;
    float headingError = WrapDegrees(Heading(toTarget) - Heading(end));
    float distance = Flat(toTarget);
    step.sideMiss = distance * std::sin(headingError * engine::Mathf::Deg2Rad);
    step.rangeMiss = distance - Flat(end);
    step.onTarget = std::fabs(step.sideMiss) < tolerance && std::fabs(step.rangeMiss) < tolerance;
    if (step.onTarget) return step;
    float elevation = Elevation(arc[1] - arc[0]);
    // Most of the way each frame: the arc is read again next frame, so a small overshoot heals.
    engine::Vector2 move = Correction(view, headingError, step.rangeMiss, elevation) * 0.7f;
    float length = std::sqrt(move.x * move.x + move.y * move.y);
    if (length > maxStep) move = move * (maxStep / length);
    step.finger = Clamp(view, finger + move);
    return step;
}

} // namespace app
