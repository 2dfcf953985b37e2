/*
 * Turns the gap between the end of the drawn arc and the led target into finger moves. Restart and
 * StartPosition open a drag, working from the muzzle's direction because no arc is read yet; Next
 * then runs once a frame. It learns from how the arc changed, adds the move the arc does not show
 * yet, and either reports a hit or returns a new finger position. The two learnt gains carry over
 * from one drag to the next, while the last two moves belong to the current drag.
 */
#include "app/BotAim.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float k_Gravity = 9.81f;
float Flat(engine::Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float Elevation(engine::Vector3 v) { return std::atan2(v.y, Flat(v)) * engine::Mathf::Rad2Deg; }
// Brings a heading difference to the short way round: 179 minus -179 gives 358, which becomes -2.
float WrapDegrees(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}
} // namespace

float BotAim::Heading(engine::Vector3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

float BotAim::FlatRange(float speed, float elevationDeg) {
    return speed * speed * std::sin(2.0f * elevationDeg * engine::Mathf::Deg2Rad) / k_Gravity;
}

namespace {
/// Range gained per degree of elevation; near 45 degrees it vanishes, so it keeps a floor with its sign.
float RangePerDegree(float speed, float elevationDeg) {
    float perDegree = 2.0f * speed * speed * std::cos(2.0f * elevationDeg * engine::Mathf::Deg2Rad) / k_Gravity *
                      engine::Mathf::Deg2Rad;
    // At speed 20, 30 degrees gives about 0.71 units per degree but 45 gives about 0, and dividing
    // by that would ask for an endless drag. Above 45 the sign turns negative, since raising the
    // aim then shortens the shot.
    if (std::fabs(perDegree) < 0.3f) perDegree = perDegree < 0.0f ? -0.3f : 0.3f;
    return perDegree;
}
} // namespace

engine::Vector2 BotAim::Correction(const View& view, float headingError, float rangeError, float elevationDeg) const {
    // The floor keeps the divisions below finite when the frame time or the sensitivity is zero.
    float k = std::max(view.degreesPerPixel, 1e-4f);
    float perDegree = RangePerDegree(view.launchSpeed, elevationDeg);
    // Right turns the aim left; up lowers it.
    return {-headingError / (k * m_SideGain), -(rangeError / perDegree) / (k * m_RangeGain)};
}

void BotAim::Learn(const View& view, float heading, float range, float elevationDeg) {
    constexpr float k_MinMove = 3.0f;
    if (!m_HasLast) return;
    float k = std::max(view.degreesPerPixel, 1e-4f);
    // Shorter moves turn the arc too little for a ratio to mean much.
    if (std::fabs(m_Showing.x) >= k_MinMove) {
        // Ratio of the turn seen to the turn predicted. A 10 pixel move at 0.025 predicts -0.25
        // degrees; if the arc turned -0.5, seen is 2 and a gain of 1 becomes 1.5.
        float seen = WrapDegrees(heading - m_LastHeading) / (-m_Showing.x * k);
        // A change against the predicted direction teaches nothing, and the clamp limits what one
        // odd frame can do.
        if (seen > 0.0f) m_SideGain = 0.5f * m_SideGain + 0.5f * engine::Mathf::Clamp(seen, 0.2f, 6.0f);
    }
    if (std::fabs(m_Showing.y) >= k_MinMove) {
        float seen = (range - m_LastRange) / (-m_Showing.y * k * RangePerDegree(view.launchSpeed, elevationDeg));
        if (seen > 0.0f) m_RangeGain = 0.5f * m_RangeGain + 0.5f * engine::Mathf::Clamp(seen, 0.2f, 6.0f);
    }
}

engine::Vector2 BotAim::Clamp(const View& view, engine::Vector2 p) const {
    return {engine::Mathf::Clamp(p.x, margin, view.screen.x - margin),
            engine::Mathf::Clamp(p.y, margin, view.screen.y - margin)};
}

engine::Vector2 BotAim::StartPosition(const View& view) const {
    engine::Vector3 toTarget = view.target - view.muzzle;
    float elevation = Elevation(view.launchDirection);
    float headingError = WrapDegrees(Heading(toTarget) - Heading(view.launchDirection));
    float rangeError = Flat(toTarget) - FlatRange(view.launchSpeed, elevation);
    engine::Vector2 need = Correction(view, headingError, rangeError, elevation);
    engine::Vector2 centre = view.screen * 0.5f;
    // Starting half the drag before the centre spreads it evenly: a need of 200 pixels to the
    // right on a 540 wide screen runs from 170 to 370.
    return Clamp(view, centre - need * 0.5f);
}

bool BotAim::PassesThrough(const View& view, float arcStep) const {
    if (!view.arc || view.targetHeight <= 0.0f) return false;
    const auto& arc = *view.arc;
    for (size_t i = 0; i < arc.size(); ++i) {
        // Sample i is compared with where the target will be i steps into the flight, not with
        // where it stands now.
        engine::Vector3 at = view.targetNow + view.targetVelocity * (arcStep * static_cast<float>(i));
        engine::Vector3 d = arc[i] - at;
        if (d.x * d.x + d.z * d.z <= tolerance * tolerance && arc[i].y >= at.y - 0.2f &&
            arc[i].y <= at.y + view.targetHeight)
            return true;
    }
    return false;
}

BotAim::Step BotAim::Next(const View& view, engine::Vector2 finger) {
    Step step;
    step.finger = finger;
    // With no arc to read the finger stays where it is and nothing is learnt.
    if (!view.arc || view.arc->size() < 2) return step;
    const auto& arc = *view.arc;
    engine::Vector3 end = arc.back() - view.muzzle;
    engine::Vector3 toTarget = view.target - view.muzzle;
    float elevation = Elevation(arc[1] - arc[0]);
    // Must come before the last heading, the last range and m_Showing are overwritten below, as it
    // compares against all three.
    Learn(view, Heading(end), Flat(end), elevation);
    m_HasLast = true;
    m_LastHeading = Heading(end);
    m_LastRange = Flat(end);
    // Where the aim really is: the arc plus last frame's move, which the rig has made already.
    float k = std::max(view.degreesPerPixel, 1e-4f);
    float pendingTurn = -m_Pending.x * k * m_SideGain;
    float pendingRange = -m_Pending.y * k * m_RangeGain * RangePerDegree(view.launchSpeed, elevation);
    // Only with no move outstanding does the drawn arc match the rig, so only then can passing
    // through the target count.
    bool arcIsCurrent = m_Pending.x == 0.0f && m_Pending.y == 0.0f;
    float headingError = WrapDegrees(Heading(toTarget) - Heading(end) - pendingTurn);
    float distance = Flat(toTarget);
    // Turns the angle into units at the target: 3 degrees off at 20 units is a miss of about 1.05.
    step.sideMiss = distance * std::sin(headingError * engine::Mathf::Deg2Rad);
    step.rangeMiss = distance - Flat(end) - pendingRange;
    m_Showing = m_Pending;
    m_Pending = {};
    step.onTarget = (arcIsCurrent && PassesThrough(view)) ||
                    (std::fabs(step.sideMiss) < tolerance && std::fabs(step.rangeMiss) < tolerance);
    if (step.onTarget) return step;
    // Most of the way each frame: the arc is read again next frame, so a small overshoot heals.
    constexpr float k_Gain = 0.9f;
    engine::Vector2 move = Correction(view, headingError, step.rangeMiss, elevation) * k_Gain;
    float length = std::sqrt(move.x * move.x + move.y * move.y);
    // Both axes shrink together, so the direction holds: (60, 80) becomes (27, 36).
    if (length > maxStep) move = move * (maxStep / length);
    step.finger = Clamp(view, finger + move);
    // Taken after clamping, so a drag stopped at the screen's margin is not predicted as a full
    // move.
    m_Pending = step.finger - finger;
    return step;
}

} // namespace app
