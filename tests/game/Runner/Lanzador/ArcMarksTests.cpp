#include "game/Runner/Lanzador/ArcMarks.h"
#include "game/Runner/Lanzador/Projection.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestWorld.h"

#include <cmath>

using namespace engine;

namespace {

struct ArcMarksTest : ::testing::Test {
    testing_support::TestWorld t;
    LineRenderer* arc = nullptr;
    LineRenderer* outline = nullptr;
    LineRenderer* shadow = nullptr;
    LineRenderer* ring = nullptr;
    ArcMarks* marks = nullptr;

    ArcMarksTest() {
        shadow = t.Make("Shadow")->AddComponent<LineRenderer>();
        outline = t.Make("Outline")->AddComponent<LineRenderer>();
        GameObject* go = t.Make("Arc");
        arc = go->AddComponent<LineRenderer>();
        ring = t.Make("Ring")->AddComponent<LineRenderer>();
        marks = go->AddComponent<ArcMarks>();
        marks->_line = arc;
        marks->_outline = outline;
        marks->_shadow = shadow;
        marks->_ring = ring;
        marks->ringRadius = 0.8f;
        marks->groundHeight = 0.02f;
    }
    /// Draws an arc of `count` shown points out of `points`, as the trajectory preview does.
    void Draw(const std::vector<Vector3>& points, int count) {
        arc->SetPositionCount(static_cast<int>(points.size()));
        arc->SetPositions(points);
        arc->SetPositionCount(count);
        t.RunFrames(1);
    }
};

TEST_F(ArcMarksTest, FollowTheDrawnPointsAndRingTheLastOne) {
    // Five samples computed, four drawn: the marks follow only the drawn ones.
    Draw({{0, 2, 0}, {0, 2.5f, 2}, {0, 2, 4}, {0.5f, 0.4f, 6}, {9, 9, 9}}, 4);
    ASSERT_EQ(outline->positionCount(), 4);
    ASSERT_EQ(shadow->positionCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outline->GetPosition(i), arc->GetPosition(i)) << i;
        EXPECT_EQ(shadow->GetPosition(i).x, arc->GetPosition(i).x) << i;
        EXPECT_EQ(shadow->GetPosition(i).z, arc->GetPosition(i).z) << i;
        EXPECT_FLOAT_EQ(shadow->GetPosition(i).y, 0.02f) << i;
    }
    // The last drawn point is 0.4 high: the ring lies on the ground under it, closed, 0.8 around.
    Vector3 c = marks->ringCentre();
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.z, 6.0f);
    EXPECT_FLOAT_EQ(c.y, 0.05f);
    ASSERT_EQ(ring->positionCount(), ArcMarks::k_RingPoints + 1);
    EXPECT_EQ(ring->GetPosition(0), ring->GetPosition(ArcMarks::k_RingPoints));
    for (int i = 0; i < ring->positionCount(); ++i) {
        Vector3 d = ring->GetPosition(i) - c;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 0.8f, 1e-5f) << i;
        EXPECT_FLOAT_EQ(d.y, 0.0f) << i;
    }
}

TEST_F(ArcMarksTest, ARingOnWhatTheArcMeetsSitsUnderItsLastPoint) {
    // An arc ending on a crate's top (1.6 high): the ring sits half a unit below, on the crate.
    Draw({{0, 2, 0}, {0, 2.2f, 2}, {0, 1.6f, 4}}, 3);
    EXPECT_FLOAT_EQ(marks->ringCentre().y, 1.6f - 0.5f + 0.03f);
}

TEST_F(ArcMarksTest, HideWithTheArc) {
    Draw({{0, 2, 0}, {0, 2.5f, 2}, {0, 0.3f, 4}}, 3);
    ASSERT_GT(ring->positionCount(), 0);
    arc->SetPositionCount(0);
    t.RunFrames(1);
    EXPECT_EQ(outline->positionCount(), 0);
    EXPECT_EQ(shadow->positionCount(), 0);
    EXPECT_EQ(ring->positionCount(), 0);
    // A single point (a launch inside something) draws nothing either.
    Draw({{0, 2, 0}}, 1);
    EXPECT_EQ(ring->positionCount(), 0);
}

TEST_F(ArcMarksTest, AnArcThatMeetsNothingHasNoRing) {
    auto* projection = arc->gameObject().AddComponent<Projection>();
    projection->_line = arc;
    Physics::SetGravity({0, -9.81f, 0});
    Transform& spawn = t.Make("Spawn")->transform();
    spawn.SetPosition({0, 2, 0});
    // Over nothing: the line runs out of samples and marks no landing.
    projection->SimulateTrajectory(nullptr, spawn, {0, 3, 10});
    t.RunFrames(1);
    EXPECT_FALSE(projection->touched());
    EXPECT_EQ(outline->positionCount(), 100);
    EXPECT_EQ(ring->positionCount(), 0);
    // Over a ground: it lands there, ringed.
    GameObject* ground = t.Make("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 200};
    t.RunFrames(1, 0.02f);
    projection->SimulateTrajectory(nullptr, spawn, {0, 3, 10});
    t.RunFrames(1);
    EXPECT_TRUE(projection->touched());
    EXPECT_EQ(ring->positionCount(), ArcMarks::k_RingPoints + 1);
}

} // namespace

namespace {

TEST(ArcMarksPulse, TheLandingMarkPulsesAlikeAtAnyFrameRate) {
    // A quarter, a half, a whole and a quarter more of a 0.8 s pulse: 1 + 0.15 * (1 - cos(2 pi phase)) / 2.
    struct Moment {
        double seconds;
        float scale;
    };
    const Moment moments[] = {{0.2, 1.075f}, {0.4, 1.15f}, {0.8, 1.0f}, {1.0, 1.075f}};
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        testing_support::TestWorld w;
        LineRenderer* line = w.Make("Arc")->AddComponent<LineRenderer>();
        auto* marks = line->gameObject().AddComponent<ArcMarks>();
        marks->_line = line;
        marks->pulseSeconds = 0.8f;
        marks->pulseGrowth = 0.15f;
        GameObject* mark = w.Make("Mark");
        GameObject* pulse = w.Make("Pulse");
        pulse->transform().SetParent(&mark->transform(), false);
        marks->_mark = mark;
        marks->_pulse = &pulse->transform();
        std::vector<Vector3> points = {{0, 2, 0}, {0, 2.5f, 2}, {0, 0.3f, 4}};
        line->SetPositionCount(3);
        line->SetPositions(points);
        double start = w.world.unscaledTime();
        int run = 0;
        for (const Moment& at : moments) {
            int frames = static_cast<int>(std::lround(at.seconds * fps));
            w.RunFrames(frames - run, 1.0f / static_cast<float>(fps));
            run = frames;
            ASSERT_NEAR(w.world.unscaledTime() - start, at.seconds, 1e-4);
            EXPECT_NEAR(pulse->transform().localScale().x, at.scale, 1e-4f) << at.seconds << " s";
            EXPECT_NEAR(pulse->transform().localScale().y, at.scale, 1e-4f) << at.seconds << " s";
            EXPECT_TRUE(mark->activeSelf());
        }
    }
}

} // namespace
