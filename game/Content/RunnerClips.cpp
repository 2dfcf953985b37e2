/*
 * Computes the runner's body poses from sines of time or of a running cycle, without stored
 * keyframes or state, so the same input gives the same pose. Each pose function starts from a
 * default HumanoidPose, or from Idle for the menu poses, and sets bone rotations in degrees and,
 * where needed, a hips offset. Register is the entry point: it binds the functions to clip names
 * and picks the input values each one uses.
 */
#include "game/Content/RunnerClips.h"

#include "engine/core/Mathf.h"
#include "engine/render/PoseClips.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::HumanoidBone;
using engine::HumanoidPose;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

using B = HumanoidBone;
// One full turn: sin(k_Tau * f * t) swings f times per second when t is in seconds.
constexpr float k_Tau = 2.0f * Mathf::PI;

// Conventions of these helpers, in the figure's left-handed frame:
// Pitch(+) leans an upright part (torso, head) forward and swings a hanging limb backward;
// Roll(+) swings a hanging limb towards +x (the figure's right); Yaw(+) turns towards +x.
Quaternion Pitch(float deg) { return Quaternion::AngleAxis(deg, Vector3::Right()); }
Quaternion Roll(float deg) { return Quaternion::AngleAxis(deg, Vector3::Forward()); }
Quaternion Yaw(float deg) { return Quaternion::AngleAxis(deg, Vector3::Up()); }

/// Arms hang slightly away from the body in every clip; `outDeg` raises them sideways.
void ArmsOut(HumanoidPose& p, float leftOut, float rightOut) {
    p[B::UpperArmL] = Roll(-leftOut);
    p[B::UpperArmR] = Roll(rightOut);
}

// The runner's clips, each a pure function of time or cycle phase.

/// Standing, breathing. `t` seconds; `hurt` 0..1 hunches and favours the right leg.
HumanoidPose Idle(float t, float hurt) {
    HumanoidPose p;
    float breathe = std::sin(k_Tau * 0.4f * t);
    // The breath takes 2.5 seconds and the glance about 7.7, so the combined motion repeats only
    // every 100 seconds.
    float look = std::sin(k_Tau * 0.13f * t);
    p.hipsOffset = {0.0f, 0.004f * breathe - 0.03f * hurt, 0.0f};
    p[B::Spine] = Pitch(12.0f * hurt);
    p[B::Chest] = Pitch(-2.0f + 1.5f * breathe + 6.0f * hurt);
    p[B::Head] = Yaw(5.0f * look) * Pitch(8.0f * hurt);
    ArmsOut(p, 7.0f + 1.5f * breathe, 7.0f + 1.5f * breathe);
    p[B::LowerArmL] = Pitch(-12.0f - 3.0f * breathe);
    // A hurt runner holds the right forearm against the belly.
    p[B::LowerArmR] = Pitch(-12.0f - 3.0f * breathe - 70.0f * hurt);
    // Hip, knee and foot pitches cancel, which keeps the sole level: -3 + 5 - 2 = 0, and on a
    // fully hurt right leg -13 + 25 - 12 = 0. Change one and the others must follow.
    p[B::UpperLegL] = Pitch(-3.0f) * Roll(-2.0f);
    p[B::UpperLegR] = Pitch(-3.0f - 10.0f * hurt) * Roll(2.0f);
    p[B::LowerLegL] = Pitch(5.0f);
    p[B::LowerLegR] = Pitch(5.0f + 20.0f * hurt);
    p[B::FootL] = Pitch(-2.0f);
    p[B::FootR] = Pitch(-2.0f - 10.0f * hurt);
    return p;
}

// One cycle spans a phase of 1, and the sines repeat by themselves, so phase needs no wrapping. At
// 0.25 the left leg is furthest forward and the right furthest back; at 0.75 they have swapped.
HumanoidPose Run(float phase, float stride, float hurt) {
    HumanoidPose p;
    // The cap limits the joints: at 1.5 the thighs swing 67.5 degrees and the left knee folds to
    // 135.5.
    stride = std::clamp(stride, 0.0f, 1.5f);
    hurt = Mathf::Clamp01(hurt);
    float a = k_Tau * phase;
    float s = std::sin(a), c = std::cos(a);
    // The hurt right leg hardly bends and swings short; the body lurches over it.
    float rightSwing = 1.0f - 0.55f * hurt, rightKnee = 1.0f - 0.75f * hurt;

    float thigh = 45.0f * stride;
    p[B::UpperLegL] = Pitch(-thigh * s);
    p[B::UpperLegR] = Pitch(thigh * rightSwing * s);
    // Knees fold while a thigh comes forward and straighten under the body.
    float kneeL = 8.0f + 85.0f * stride * std::max(0.0f, c);
    // The right thigh moves forward while c is negative, half a cycle after the left. At stride 1
    // the knee peaks at 8 + 85 = 93 degrees, or 8 + 85 * 0.25 = 29.25 when fully hurt.
    float kneeR = 8.0f + 85.0f * stride * rightKnee * std::max(0.0f, -c);
    p[B::LowerLegL] = Pitch(kneeL);
    p[B::LowerLegR] = Pitch(kneeR);
    // The toes point down only while the leg is behind the body.
    p[B::FootL] = Pitch(12.0f * stride * std::max(0.0f, -s));
    p[B::FootR] = Pitch(12.0f * stride * std::max(0.0f, s));

    // Arms swing against the legs, elbows bent.
    float arm = 42.0f * stride;
    p[B::UpperArmL] = Pitch(arm * s) * Roll(-9.0f);
    p[B::UpperArmR] = Pitch(-arm * (1.0f - 0.4f * hurt) * s) * Roll(9.0f + 10.0f * hurt);
    // Each elbow bends more as its arm goes back: at stride 1, 87 degrees behind and 63 in front.
    p[B::LowerArmL] = Pitch(-75.0f - 12.0f * stride * s);
    p[B::LowerArmR] = Pitch(-75.0f + 12.0f * stride * s);

    float lurch = hurt * (6.0f + 6.0f * s);
    p[B::Hips] = Yaw(-7.0f * stride * s);
    p[B::Spine] = Pitch(6.0f + 7.0f * stride + 8.0f * hurt) * Roll(lurch);
    p[B::Chest] = Yaw(12.0f * stride * s);
    p[B::Head] = Pitch(-5.0f * stride - 4.0f * hurt) * Roll(-0.5f * lurch);

    // Two bounces per cycle, highest in flight; the hips drop over the hurt leg.
    float bob = 0.035f * stride * std::cos(2.0f * a) - 0.025f * stride;
    // At stride 1 the bob runs from 0.01 at phase 0 to -0.06 at 0.25; full hurt lowers phase 0.75
    // further, to -0.11.
    p.hipsOffset = {0.0f, bob - 0.05f * hurt * std::max(0.0f, -s), 0.0f};
    return p;
}

// Variant 1 is the tuck, anything else the split. Time moves only the arms, so the pose can be
// held for a jump of any length.
HumanoidPose Jump(int variant, float t) {
    HumanoidPose p;
    float flutter = std::sin(k_Tau * 1.5f * t);
    if (variant == 1) {
        p.hipsOffset = {0.0f, 0.05f, 0.0f};
        p[B::Spine] = Pitch(12.0f);
        p[B::Head] = Pitch(-10.0f);
        p[B::UpperLegL] = Pitch(-75.0f) * Roll(-6.0f);
        p[B::UpperLegR] = Pitch(-75.0f) * Roll(6.0f);
        p[B::LowerLegL] = Pitch(105.0f);
        p[B::LowerLegR] = Pitch(105.0f);
        p[B::FootL] = Pitch(20.0f);
        p[B::FootR] = Pitch(20.0f);
        p[B::UpperArmL] = Pitch(-145.0f - 8.0f * flutter) * Roll(-18.0f);
        p[B::UpperArmR] = Pitch(-145.0f - 8.0f * flutter) * Roll(18.0f);
        p[B::LowerArmL] = Pitch(-20.0f);
        p[B::LowerArmR] = Pitch(-20.0f);
        return p;
    }
    p[B::Spine] = Pitch(22.0f);
    p[B::Chest] = Yaw(-10.0f);
    p[B::Head] = Pitch(-18.0f);
    p[B::UpperLegL] = Pitch(-85.0f);
    p[B::LowerLegL] = Pitch(12.0f);
    p[B::FootL] = Pitch(-15.0f);
    p[B::UpperLegR] = Pitch(45.0f) * Roll(12.0f);
    p[B::LowerLegR] = Pitch(95.0f);
    p[B::FootR] = Pitch(25.0f);
    p[B::UpperArmL] = Pitch(45.0f + 5.0f * flutter) * Roll(-20.0f);
    p[B::UpperArmR] = Pitch(-85.0f - 5.0f * flutter) * Roll(10.0f);
    p[B::LowerArmL] = Pitch(-30.0f);
    p[B::LowerArmR] = Pitch(-15.0f);
    return p;
}

// Takes no time, so it is one fixed pose; hips and legs stay at the default.
HumanoidPose Flinch() {
    HumanoidPose p;
    p[B::Spine] = Pitch(-16.0f);
    p[B::Chest] = Pitch(-10.0f) * Roll(6.0f);
    p[B::Head] = Pitch(-18.0f) * Roll(10.0f);
    p[B::UpperArmL] = Pitch(-35.0f) * Roll(-40.0f);
    p[B::UpperArmR] = Pitch(-35.0f) * Roll(40.0f);
    p[B::LowerArmL] = Pitch(-70.0f);
    p[B::LowerArmR] = Pitch(-70.0f);
    return p;
}

HumanoidPose Menu(int index, float t) {
    // Bones that a case below leaves alone keep the idle motion; the ones it assigns lose their
    // idle rotation entirely.
    HumanoidPose p = Idle(t, 0.0f);
    index = std::clamp(index, 1, 6);
    switch (index) {
    case 1: { // wave with the right hand
        float wave = std::sin(k_Tau * 2.0f * t);
        p[B::UpperArmR] = Roll(150.0f) * Pitch(-10.0f);
        p[B::LowerArmR] = Roll(18.0f * wave);
        p[B::HandR] = Roll(10.0f * wave);
        p[B::Head] = Roll(-6.0f) * Yaw(8.0f);
        p.hipsOffset.x = 0.015f * wave;
        break;
    }
    case 2: { // cheer: arms up in a V, hopping
        float beat = std::sin(k_Tau * 2.0f * t);
        // The absolute value turns one swing per second into two hops with a sharp touch on the
        // ground. There hop is 0: hips at -0.02, knees at 25 degrees; at the top 0.05 and 10.
        float hop = std::fabs(std::sin(k_Tau * 1.0f * t));
        ArmsOut(p, 150.0f + 12.0f * beat, 150.0f + 12.0f * beat);
        p[B::LowerArmL] = Roll(-10.0f);
        p[B::LowerArmR] = Roll(10.0f);
        p[B::Head] = Pitch(-12.0f);
        p[B::Chest] = Pitch(-6.0f);
        p.hipsOffset.y = 0.07f * hop - 0.02f;
        p[B::LowerLegL] = Pitch(10.0f + 15.0f * (1.0f - hop));
        p[B::LowerLegR] = Pitch(10.0f + 15.0f * (1.0f - hop));
        p[B::UpperLegL] = Pitch(-6.0f * (1.0f - hop));
        p[B::UpperLegR] = Pitch(-6.0f * (1.0f - hop));
        break;
    }
    case 3: { // side-step dance
        float s = std::sin(k_Tau * 1.0f * t);
        float bounce = std::fabs(std::cos(k_Tau * 1.0f * t));
        p.hipsOffset = {0.08f * s, -0.04f + 0.03f * bounce, 0.0f};
        p[B::Hips] = Roll(4.0f * s);
        p[B::Spine] = Roll(-8.0f * s);
        p[B::Head] = Roll(6.0f * s);
        p[B::UpperArmL] = Pitch(-40.0f - 30.0f * s) * Roll(-15.0f);
        p[B::UpperArmR] = Pitch(-40.0f + 30.0f * s) * Roll(15.0f);
        p[B::LowerArmL] = Pitch(-90.0f);
        p[B::LowerArmR] = Pitch(-90.0f);
        // The 4 * s term undoes the roll of the hips, so the legs keep their slant: at s = 1, 4 -
        // 10 = -6 left and 4 + 2 = 6 right.
        p[B::UpperLegL] = Roll(-6.0f - 4.0f * s) * Pitch(-10.0f);
        p[B::UpperLegR] = Roll(6.0f - 4.0f * s) * Pitch(-10.0f);
        p[B::LowerLegL] = Pitch(20.0f);
        p[B::LowerLegR] = Pitch(20.0f);
        break;
    }
    case 4: { // victory flex
        float breathe = std::sin(k_Tau * 0.5f * t);
        ArmsOut(p, 85.0f, 85.0f);
        // Adds to the raised upper arm: 85 + 85 = 170 degrees, so the forearm points almost
        // straight up.
        p[B::LowerArmL] = Roll(-85.0f - 5.0f * breathe);
        p[B::LowerArmR] = Roll(85.0f + 5.0f * breathe);
        p[B::Chest] = Pitch(-8.0f - 2.0f * breathe);
        p[B::Head] = Pitch(-8.0f) * Yaw(10.0f * std::sin(k_Tau * 0.25f * t));
        p[B::UpperLegL] = Roll(-10.0f);
        p[B::UpperLegR] = Roll(10.0f);
        p[B::LowerLegL] = Pitch(4.0f);
        p[B::LowerLegR] = Pitch(4.0f);
        break;
    }
    case 5: { // spin with the arms out
        // Half a turn per second, so a full spin takes 2 seconds.
        p[B::Hips] = Yaw(180.0f * t);
        ArmsOut(p, 80.0f, 80.0f);
        p[B::LowerArmL] = Roll(-10.0f);
        p[B::LowerArmR] = Roll(10.0f);
        p[B::Head] = Pitch(-10.0f);
        p.hipsOffset.y = 0.02f * std::sin(k_Tau * 2.0f * t);
        break;
    }
    default: { // jumping jacks
        // Goes from 0 to 1 and back 1.2 times per second, starting closed. The hop below is zero
        // at both ends, so the feet land both together and apart.
        float open = 0.5f - 0.5f * std::cos(k_Tau * 1.2f * t);
        ArmsOut(p, 10.0f + 150.0f * open, 10.0f + 150.0f * open);
        p[B::LowerArmL] = Roll(-8.0f * open);
        p[B::LowerArmR] = Roll(8.0f * open);
        p[B::UpperLegL] = Roll(-3.0f - 14.0f * open);
        p[B::UpperLegR] = Roll(3.0f + 14.0f * open);
        p[B::LowerLegL] = Pitch(5.0f);
        p[B::LowerLegR] = Pitch(5.0f);
        p.hipsOffset = {0.0f, 0.06f * std::fabs(std::sin(k_Tau * 1.2f * t)), 0.0f};
        break;
    }
    }
    return p;
}

} // namespace

void RunnerClips::Register() {
    using engine::PoseClips;
    using engine::PoseInput;
    PoseClips::Register("Idle", [](const PoseInput& in) { return Idle(in.time, in.limp); });
    PoseClips::Register("Run", [](const PoseInput& in) { return Run(in.phase, in.stride, in.limp); });
    PoseClips::Register("JumpTuck", [](const PoseInput& in) { return Jump(1, in.time); });
    PoseClips::Register("JumpSplit", [](const PoseInput& in) { return Jump(2, in.time); });
    PoseClips::Register("Flinch", [](const PoseInput&) { return Flinch(); });
    const char* const poses[6] = {"Wave", "Cheer", "SideStep", "Flex", "Spin", "JumpingJacks"};
    // The order of the names must match Menu's cases, which count from 1: index 0, "Wave", is case
    // 1. The index is captured by value because the loop variable is gone when the clip plays.
    for (int i = 0; i < 6; ++i)
        PoseClips::Register(poses[i], [i](const PoseInput& in) { return Menu(i + 1, in.time); });
}
