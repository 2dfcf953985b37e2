/*
 * Runs an opponent's controller frame by frame in a test world and checks its pace, its lane
 * choices and its landing. Each test spawns one controller with its own decision times, and
 * NextMovement() serves as the sign of a decision: it holds an absolute game time that changes
 * when a new lane and speed are drawn. The loops are bounded by frame counts, so a controller that
 * stops deciding fails the test instead of hanging it.
 */
#include "game/Runner/EnemyController.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

using engine::Vector3;
using RizevOderer::Runner::EnemyController;

namespace {

struct EnemyFixture : ::testing::Test {
    testing_support::TestWorld tw;
    EnemyController* Spawn(Vector3 at, float minT = 1.0f, float maxT = 8.0f) {
        engine::GameObject* go = tw.Make("Enemy");
        go->SetTag("Enemy");
        go->transform().SetPosition(at);
        // The batch stays open until the function returns, so the controller wakes with its ranges
        // already set. The first test relies on this, reading NextMovement() before any frame has
        // run.
        engine::World::AwakeBatch batch(tw.world);
        auto* e = go->AddComponent<EnemyController>();
        e->minTimeBetweenMove = minT;
        e->maxTimeBetweenMove = maxT;
        e->minSpeed = 7.0f;
        e->maxSpeed = 11.0f;
        e->xRangeMovement = 4.0f;
        e->motion.m_CustomPlayerSpeed = 9.5f;
        return e;
    }
};

TEST_F(EnemyFixture, HoldsItsLaneAndPaceUntilTheFirstDecision) {
    EnemyController* e = Spawn(Vector3(2, 0, 10), 3.0f, 4.0f);
    EXPECT_GE(e->NextMovement(), 3.0f);
    EXPECT_LE(e->NextMovement(), 4.0f);
    EXPECT_FLOAT_EQ(e->TargetSpeed(), 9.5f);
    EXPECT_FLOAT_EQ(e->TargetPosition(), 2.0f);
    // The earliest decision is due at 3 s, so lane and speed must still be the starting ones.
    tw.RunFrames(100, 0.02f); // 2 s
    EXPECT_FLOAT_EQ(e->TargetSpeed(), 9.5f);
    EXPECT_FLOAT_EQ(e->transform().position().x, 2.0f);
    EXPECT_GT(e->transform().position().z, 10.0f);
}

TEST_F(EnemyFixture, LaterDecisionsComeFiveToMaxSecondsApart) {
    EnemyController* e = Spawn(Vector3(0, 0, 10), 0.0f, 6.0f);
    float last = e->NextMovement();
    int decisions = 0;
    // 3000 frames are 60 s. Six decisions at most 6 s apart need no more than 36 s.
    for (int f = 0; f < 3000 && decisions < 6; ++f) {
        tw.world.RunFrame(0.02f);
        if (e->NextMovement() != last) {
            // Measured in the frame of the decision itself, so the gap is the freshly drawn delay.
            float gap = e->NextMovement() - engine::Time::time();
            EXPECT_GE(gap, 5.0f - 1e-4f);
            EXPECT_LE(gap, 6.0f + 1e-4f);
            EXPECT_GE(e->TargetSpeed(), 7.0f);
            EXPECT_LE(e->TargetSpeed(), 11.0f);
            EXPECT_LE(std::fabs(e->TargetPosition()), 4.0f);
            last = e->NextMovement();
            ++decisions;
        }
    }
    EXPECT_EQ(decisions, 6);
}

TEST_F(EnemyFixture, LanesAreDrawnOverTheWholeRangeOnBothSides) {
    EnemyController* e = Spawn(Vector3(0, 0, 10), 0.0f, 6.0f);
    float last = e->NextMovement();
    float lowest = 0, highest = 0;
    int decisions = 0;
    // 20000 frames are 400 s, ample for forty decisions that take at most 240 s.
    for (int f = 0; f < 20000 && decisions < 40; ++f) {
        tw.world.RunFrame(0.02f);
        if (e->NextMovement() == last) continue;
        lowest = std::min(lowest, e->TargetPosition());
        highest = std::max(highest, e->TargetPosition());
        last = e->NextMovement();
        ++decisions;
    }
    ASSERT_EQ(decisions, 40);
    // Lanes ±4: forty draws reach well into both halves and never beyond.
    EXPECT_LT(lowest, -2.5f);
    EXPECT_GT(highest, 2.5f);
    EXPECT_GE(lowest, -4.0f);
    EXPECT_LE(highest, 4.0f);
}

TEST_F(EnemyFixture, DriftsNoFasterThanTheLateralRule) {
    EnemyController* e = Spawn(Vector3(0, 0, 10), 0.0f, 0.0f);
    // The first decision was drawn from the range 0 to 0 and is due at once. Later ones come at
    // least 5 s apart, so the 1.2 s run follows a single target lane.
    e->maxTimeBetweenMove = 100.0f;
    e->minSpeed = e->maxSpeed = 10.0f;
    tw.RunFrames(60, 0.02f);
    // At most half the forward travel sideways.
    Vector3 p = e->transform().position();
    EXPECT_LE(std::fabs(p.x), 0.5f * (p.z - 10.0f) + 1e-4f);
}

TEST_F(EnemyFixture, LandsBelowTheFloatNearest007) {
    EnemyController* e = Spawn(Vector3(0, 3, 10));
    // The limit is strict: 0.07f itself is still in the air, and the next smaller float is on the
    // ground.
    EXPECT_FALSE(EnemyController::OnGround(0.07f));
    EXPECT_TRUE(EnemyController::OnGround(std::nextafter(0.07f, 0.0f)));
    e->motion.m_AutoMoveForward = false;
    e->StartCoroutine(e->jumping());
    tw.RunFrames(10, 0.02f);
    EXPECT_FALSE(e->saltando); // not armed during the first half second
    // This brings the total to 30 frames or 0.6 s, just past the half second.
    tw.RunFrames(20, 0.02f);
    EXPECT_TRUE(e->saltando);
    // Airborne: physics moves it, the controller does not.
    e->transform().SetPosition(Vector3(1, 0.07f, 30));
    // Resting exactly on the limit must not count as landing, and z must stay at 30 because
    // forward motion is still off.
    tw.RunFrames(2, 0.02f);
    EXPECT_TRUE(e->saltando);
    EXPECT_FLOAT_EQ(e->transform().position().z, 30.0f);
    e->transform().SetPosition(Vector3(1, 0.05f, 30));
    tw.RunFrames(1, 0.02f);
    EXPECT_FALSE(e->saltando);
    EXPECT_TRUE(e->motion.m_AutoMoveForward);
    // It carries on from where it landed.
    EXPECT_GT(e->transform().position().z, 30.0f);
    // The controller was spawned at x = 0, so staying near 1 shows that it does not snap back to
    // its old lane.
    EXPECT_NEAR(e->transform().position().x, 1.0f, 0.01f);
}

} // namespace
