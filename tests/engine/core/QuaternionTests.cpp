/*
 * Checks Slerp against a double-precision reference over a grid of angles and weights, and its
 * handling of weights out of range. AngleAxis is checked for ignoring the length of the axis and
 * for a zero axis.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

/// The textbook slerp in double precision, along the shorter arc.
Quaternion ReferenceSlerp(Quaternion a, Quaternion b, double t) {
    double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    // A quaternion and its negative are the same rotation, so a negative dot product means that -b
    // is nearer. For the 250 degree case d is cos(125 degrees), about -0.57: b is flipped and the
    // path is the 110 degrees the other way.
    double sign = d < 0 ? -1.0 : 1.0;
    d *= sign;
    // Linear weights stay in use for nearly equal inputs, where sin(theta) goes to zero and the
    // divisions below would break down.
    double wa = 1.0 - t, wb = t;
    if (d < 1.0 - 1e-12) {
        double theta = std::acos(d);
        wa = std::sin((1.0 - t) * theta) / std::sin(theta);
        wb = std::sin(t * theta) / std::sin(theta);
    }
    wb *= sign;
    double x = a.x * wa + b.x * wb, y = a.y * wa + b.y * wb, z = a.z * wa + b.z * wb, w = a.w * wa + b.w * wb;
    double m = std::sqrt(x * x + y * y + z * z + w * w);
    return {float(x / m), float(y / m), float(z / m), float(w / m)};
}

TEST(QuaternionSlerp, FollowsTheShorterArcAtEveryAngleAndWeight) {
    const Quaternion from = Quaternion::Euler(20, -35, 10);
    // Angles about one axis: equal, inside the straight-blend threshold (about 3.6 degrees), just past
    // it, wide, almost opposite, and past half a turn (the other hemisphere: the shorter way round).
    const float angles[] = {0.0f, 0.05f, 3.0f, 3.7f, 10.0f, 90.0f, 179.0f, 250.0f};
    const float weights[] = {0.0f, 0.1f, 0.5f, 0.9f, 1.0f};
    for (float angle : angles)
        for (float t : weights) {
            SCOPED_TRACE(testing::Message() << angle << " degrees, t " << t);
            const Quaternion to = Quaternion::AngleAxis(angle, {0.3f, 1.0f, -0.2f}) * from;
            const Quaternion got = Quaternion::Slerp(from, to, t), want = ReferenceSlerp(from, to, t);
            // Slerp may return the negative of the reference, which is the same rotation, so the
            // signs are aligned before comparing components.
            const float sign = Quaternion::Dot(got, want) < 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(got.x * sign, want.x, 2e-6f);
            EXPECT_NEAR(got.y * sign, want.y, 2e-6f);
            EXPECT_NEAR(got.z * sign, want.z, 2e-6f);
            EXPECT_NEAR(got.w * sign, want.w, 2e-6f);
        }
}

TEST(QuaternionSlerp, WeightsOutsideZeroToOneAreClamped) {
    const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 80, 0);
    EXPECT_TRUE(testing_support::Near(Quaternion::Slerp(a, b, -2.0f), a, 1e-6f));
    EXPECT_TRUE(testing_support::Near(Quaternion::Slerp(a, b, 3.0f), b, 1e-6f));
}

TEST(QuaternionAngleAxis, AnAxisOfAnyLengthTurnsAlikeAndNoAxisIsNoTurn) {
    const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward(), {0.0f, 0.6f, 0.8f}};
    for (Vector3 axis : axes)
        for (float scale : {2.0f, 0.25f}) {
            // Exact: a power-of-two length normalises back to the same bits.
            EXPECT_EQ(Quaternion::AngleAxis(37.0f, axis * scale), Quaternion::AngleAxis(37.0f, axis));
        }
    // A zero vector has no direction to normalise, so the result must be the identity and not NaN.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3{}), Quaternion::Identity());
}

} // namespace
