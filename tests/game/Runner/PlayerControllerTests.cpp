/*
 * Steps a lone PlayerController through fixed frames and checks its pace, timers, size and
 * steering. Each frame picks a target speed from the boost, hurt, shield and stop state, and the
 * real speed then moves towards it, so tests call a method, run briefly and only then read the
 * pace. Timer end points are absolute times, compared with engine::Time::time() taken just before
 * the calls.
 */
#include "game/Runner/PlayerController.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using engine::Vector3;
using RizevOderer::Runner::PlayerController;
using testing_support::Near;

namespace {

struct PlayerFixture : ::testing::Test {
    testing_support::TestWorld tw;
    PlayerController* player = nullptr;
    void SetUp() override {
        engine::GameObject* go = tw.Make("Player");
        go->SetTag("Player");
        player = go->AddComponent<PlayerController>();
        // Two seconds each for boost and slow-down, so the sums below come out as whole numbers:
        // three boosts last 6 s, two bumps 4 s.
        player->speedUpTime = 2;
        player->speedDownTime = 2;
    }
    // Adding 0.5 rounds to the nearest frame count; a bare cast could drop a frame when the
    // quotient falls just under a whole number.
    void Run(float seconds, float dt = 0.02f) { tw.RunFrames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

TEST_F(PlayerFixture, RunsAtTheNormalPaceDownTheCentreLine) {
    EXPECT_EQ(PlayerController::Instance(), player);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 10.0f); // the preset, until the first frame
    Run(2.0f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 9.0f);
    EXPECT_FLOAT_EQ(player->Speed(), 9.0f);
    Vector3 p = player->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    // Accelerating at 10 for 0.9 s covers 4.05, then 1.1 s at 9.
    EXPECT_NEAR(p.z, 4.05f + 9.9f, 0.2f);
    EXPECT_TRUE(Near(player->transform().forward(), Vector3(0, 0, 1)));
}

TEST_F(PlayerFixture, SpeedUpsAddUp) {
    Run(0.1f);
    float now = engine::Time::time();
    player->SpeedUp();
    player->SpeedUp();
    player->SpeedUp();
    EXPECT_NEAR(player->RunUntil(), now + 6.0f, 1e-4f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 12.0f);
    // Together with the 0.1 s above this is 6.1 s after the calls, just past the end of the three
    // boosts.
    Run(6.0f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 9.0f);
}

TEST_F(PlayerFixture, ABumpEndsASpeedUp) {
    Run(1.0f);
    player->SpeedUp();
    // Halfway through the 2 s boost, so a second of it is left for the bump to cancel.
    Run(1.0f);
    float before = player->Speed();
    player->SpeedDown();
    EXPECT_EQ(player->RunUntil(), 0.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 3.0f);
    EXPECT_LT(player->Speed(), before);
    // 2.1 s after the bump the slow-down is over, and the pace is the normal 9, not the boosted
    // 12: the cancelled boost does not come back.
    Run(2.0f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 9.0f);
}

TEST_F(PlayerFixture, NoSpeedUpWhileHurtAndSlowDownsAddUp) {
    Run(0.1f);
    float now = engine::Time::time();
    player->SpeedDown();
    player->SpeedDown();
    // runHerido holds the time at which the slow-down ends, here two lots of 2 s from now.
    EXPECT_NEAR(player->runHerido, now + 4.0f, 1e-4f);
    player->SpeedUp();
    EXPECT_EQ(player->RunUntil(), 0.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 3.0f);
}

TEST_F(PlayerFixture, ShieldAddsToEveryPace) {
    player->shieldActivated = true;
    Run(0.1f);
    // The shield is worth 3 on top of the current pace: 9 + 3 here, and 3 + 3 after the bump.
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 12.0f);
    player->SpeedDown();
    Run(0.1f);
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 6.0f);
}

TEST_F(PlayerFixture, StopBrakesToAStandstillAndStays) {
    Run(2.0f);
    player->Stop();
    Run(0.2f);
    // Braking takes off 20 per second, so 0.2 s brings 9 down to 5, and a standstill comes after
    // 0.45 s.
    EXPECT_NEAR(player->Speed(), 9.0f - 20.0f * 0.2f, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(player->Speed(), 0.0f);
    float z = player->transform().position().z;
    // A boost after the stop must not set the runner moving again, hence the exact comparison of
    // z.
    player->SpeedUp();
    Run(1.0f);
    EXPECT_EQ(player->transform().position().z, z);
}

TEST_F(PlayerFixture, ResetPlayerGoesBackToTheStart) {
    Run(1.0f);
    // Gives the reset a size to undo, besides the distance and the speed. No frame runs after it,
    // so the reset must act within the call.
    player->AdjustScale(1.0f);
    player->ResetPlayer();
    EXPECT_TRUE(Near(player->transform().position(), Vector3::Zero()));
    EXPECT_EQ(player->Speed(), 0.0f);
    EXPECT_TRUE(Near(player->TargetScale(), Vector3::One()));
}

TEST_F(PlayerFixture, SizeAndSpeedAdjustments) {
    // 1 - 5 would be -4; the target size is held at 0.1 so that the runner never turns inside out.
    player->AdjustScale(-5.0f);
    EXPECT_TRUE(Near(player->TargetScale(), Vector3(0.1f, 0.1f, 0.1f)));
    player->ResetScale();
    player->AdjustScale(1.0f);
    Run(0.25f, 0.25f);
    // Half way (0.25 s × 2 per second) towards 2, and the top rises with it.
    EXPECT_TRUE(Near(player->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f)));
    EXPECT_NEAR(player->GetPlayerTop().y, 0.5f, 1e-5f);
    // The result is floored at 0 rather than going negative, and it is read without running a
    // frame.
    player->AdjustSpeed(-100.0f);
    EXPECT_EQ(player->TargetSpeed(), 0.0f);
}

TEST_F(PlayerFixture, SteeringNeedsALimit) {
    player->SetDeltaPosition(0.5f);
    auto errors = engine::Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If you "
                         "are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    // A share of 0.2 of this width moves the target to 2. The full share below would go to 10 or
    // beyond, but is held at 5, half the width.
    player->SetMaxXPosition(10.0f);
    player->SetDeltaPosition(0.2f);
    EXPECT_FLOAT_EQ(player->TargetPosition(), 2.0f);
    player->SetDeltaPosition(1.0f);
    EXPECT_FLOAT_EQ(player->TargetPosition(), 5.0f);
    Run(1.0f);
    EXPECT_GT(player->transform().position().x, 0.0f);
    player->CancelMovement();
    float x = player->transform().position().x;
    // The runner still runs forward here; only its sideways position must stay exactly where it
    // was cancelled.
    Run(0.5f);
    EXPECT_EQ(player->transform().position().x, x);
}

TEST_F(PlayerFixture, ASecondRunnerRemovesItself) {
    engine::GameObject* other = tw.Make("Player 2");
    other->AddComponent<PlayerController>();
    // One frame lets the second runner start, find the first and be removed; the first stays the
    // instance.
    tw.RunFrames(1);
    EXPECT_EQ(PlayerController::Instance(), player);
    EXPECT_EQ(engine::GameObject::Find("Player 2"), nullptr);
}

} // namespace
