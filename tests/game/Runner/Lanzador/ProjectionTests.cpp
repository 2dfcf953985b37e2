/*
 * Traces launch arcs through a world of plain boxes and checks how many samples the line shows.
 * SimulateTrajectory fills points() and copies them to the LineRenderer: an arc that touches
 * something is shown up to that sample, while one that touches nothing is cut to its first
 * hundred. Samples lie 0.1 s apart and are tested with a radius of 0.5 against the collidable
 * layers only.
 */
#include "game/Runner/Lanzador/Projection.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct ProjectionTest : ::testing::Test {
    testing_support::TestWorld t;
    Projection* projection = nullptr;
    LineRenderer* line = nullptr;
    Transform* spawn = nullptr;

    ProjectionTest() {
        GameObject* go = t.Make("Preview");
        line = go->AddComponent<LineRenderer>();
        projection = go->AddComponent<Projection>();
        projection->_line = line;
        projection->CollidableLayers = LayerMask::GetMask({0});
        spawn = &t.Make("Spawn")->transform();
        // Gravity is shared by the whole physics world and one test sets it to zero, so each test
        // starts by setting it again.
        Physics::SetGravity({0, -9.81f, 0});
    }
    void Block(Vector3 centre, Vector3 size, int layer = 0) {
        GameObject* go = t.Make("Block");
        go->SetLayer(layer);
        go->transform().SetPosition(centre);
        go->AddComponent<BoxCollider>()->size = size;
        // Steps the world once with the box in place before an arc is traced against it.
        t.RunFrames(1, 0.02f);
    }
};

TEST_F(ProjectionTest, LaunchInsideACollidableShowsOnePoint) {
    Block({0, 0, 0}, {2, 2, 2});
    projection->SimulateTrajectory(nullptr, *spawn, {0, 5, 10});
    EXPECT_EQ(line->positionCount(), 1);
}

TEST_F(ProjectionTest, StraightUpOverNothingShowsTheFirstHundredSamples) {
    projection->SimulateTrajectory(nullptr, *spawn, {0, 20, 0});
    EXPECT_EQ(line->positionCount(), 100);
    // Single-precision time steps take one sample more than 500.
    EXPECT_EQ(projection->points().size(), 501u);
    // Sample 1 is at t = 0.1: 2 - 0.04905, about 1.951.
    EXPECT_FLOAT_EQ(line->GetPosition(1).y, 20 * 0.1f + 0.1f * (0.1f * (-9.81f * 0.5f)));
}

TEST_F(ProjectionTest, ArcStopsAtTheFirstTouchingSampleEvenBeyondTheLimit) {
    // Flat flight at 1 unit per second along z over a wall at z = 25 (sample 250 is t = 24.9..).
    Physics::SetGravity({0, 0, 0});
    // The wall's near face is at z = 24.9, so the 0.5 radius first touches it at about 24.4.
    Block({0, 0, 25.0f}, {4, 4, 0.2f});
    projection->SimulateTrajectory(nullptr, *spawn, {0, 0, 1});
    int n = line->positionCount();
    EXPECT_GT(n, 100);
    EXPECT_EQ(static_cast<size_t>(n), projection->points().size());
    EXPECT_NEAR(projection->points().back().z, 24.4f, 0.15f); // 0.5 radius reaches the wall's face
}

TEST_F(ProjectionTest, OtherLayersDoNotEndTheArcAndDeleteHidesTheLine) {
    // The launch point lies inside this block, which would cut the arc to one point if layer 5
    // counted.
    Block({0, 0, 0}, {2, 2, 2}, 5);
    projection->SimulateTrajectory(nullptr, *spawn, {0, 20, 0});
    EXPECT_EQ(line->positionCount(), 100);
    projection->DeleteTrajectory();
    EXPECT_EQ(line->positionCount(), 0);
    projection->SimulateTrajectory(nullptr, *spawn, {0, 20, 0});
    EXPECT_EQ(line->positionCount(), 100);
}

TEST_F(ProjectionTest, GroundHitAfterAFewSamples) {
    Block({0, -0.5f, 0}, {10, 1, 500});
    spawn->SetPosition({0, 2, 0});
    // Height is 2 + 5t - 4.905t²: 0.94 at t = 1.2 and 0.21 at t = 1.3, so sample 13 is the first
    // within 0.5 of the ground and 14 points are shown.
    projection->SimulateTrajectory(nullptr, *spawn, {0, 5, 20});
    int n = line->positionCount();
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 20);
    EXPECT_LE(line->GetPosition(n - 1).y, 0.5f);
}

} // namespace
