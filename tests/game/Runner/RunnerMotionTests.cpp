#include "game/Runner/RunnerMotion.h"

#include <gtest/gtest.h>

using engine::Vector3;
using RizevOderer::Runner::RunnerMotion;

namespace {

TEST(RunnerMotion, LateralRule) {
    struct {
        float x, target, step, factor, expect;
    } cases[] = {
        {0, 4, 0.5f, 0.5f, 0.25f},     // limited by the forward travel
        {0, -4, 0.5f, 0.5f, -0.25f},   // either side
        {0, 0.1f, 0.5f, 0.5f, 0.025f}, // a fraction of a small gap
        {0, 4, 4.0f, 0.5f, 2.0f},      // fraction clamped to 1, move to the limit
        {1, 1, 0.5f, 0.5f, 1.0f},      // on its lane already
        {0, 4, 0.0f, 0.5f, 0.0f},      // standing still never drifts
    };
    for (auto c : cases)
        EXPECT_NEAR(RunnerMotion::LateralMove(c.x, c.target, c.step, c.factor), c.expect, 1e-6f)
            << c.x << " -> " << c.target << " step " << c.step;
}

TEST(RunnerMotion, SpeedApproach) {
    EXPECT_FLOAT_EQ(RunnerMotion::ApproachSpeed(0, 9, 0.1f, 10, 20), 1.0f);
    EXPECT_FLOAT_EQ(RunnerMotion::ApproachSpeed(8.5f, 9, 0.1f, 10, 20), 9.0f);
    EXPECT_FLOAT_EQ(RunnerMotion::ApproachSpeed(12, 3, 0.1f, 10, 20), 10.0f);
    EXPECT_FLOAT_EQ(RunnerMotion::ApproachSpeed(3.5f, 3, 0.1f, 10, 20), 3.0f);
    EXPECT_FLOAT_EQ(RunnerMotion::ApproachSpeed(9, 9, 0.1f, 10, 20), 9.0f);
    EXPECT_FLOAT_EQ(RunnerMotion::Brake(1, 0.1f, 20), 0.0f);
}

TEST(RunnerMotion, ScaleAndFacing) {
    EXPECT_TRUE(RunnerMotion::SameScale(Vector3(1, 1, 1), Vector3(1, 1, 1.0000001f)));
    EXPECT_FALSE(RunnerMotion::SameScale(Vector3(1, 1, 1), Vector3(1, 1.001f, 1)));
    Vector3 s = RunnerMotion::ApproachScale(Vector3(1, 1, 1), Vector3(3, 3, 3), 0.25f, 2);
    EXPECT_FLOAT_EQ(s.x, 2.0f);
    // Large steps snap the facing to the movement direction; no movement leaves a zero direction.
    Vector3 f = RunnerMotion::TurnForward(Vector3(0, 0, 1), Vector3(1, 0, 0), 2.0f);
    EXPECT_FLOAT_EQ(f.x, 1.0f);
    EXPECT_FLOAT_EQ(f.z, 0.0f);
    Vector3 half = RunnerMotion::TurnForward(Vector3(0, 0, 1), Vector3(2, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(half.x, 0.5f);
    EXPECT_FLOAT_EQ(half.z, 0.5f);
}

} // namespace
