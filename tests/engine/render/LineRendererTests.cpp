/*
 * Checks how LineRenderer stores its points and what it hands to a RenderQueue. The point count is
 * set on its own and rules the rest: positions are only written within it, and setting more or
 * fewer points never changes it. Submit then copies the points, in world space, together with the
 * line's style.
 */
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace render_test;
using testing_support::Near;

namespace {

struct Line : ::testing::Test {
    testing_support::TestWorld tw;
    LineRenderer* line = nullptr;
    void SetUp() override { line = tw.Make("Line")->AddComponent<LineRenderer>(); }
};

TEST_F(Line, SetPositionsFillsOnlyUpToThePointCount) {
    std::vector<Vector3> pts;
    for (int i = 0; i < 501; ++i)
        pts.push_back({0, 0, static_cast<float>(i)});
    // The count comes first, as it decides how many of the 501 points are taken: 0 to 99.
    line->SetPositionCount(100);
    line->SetPositions(pts);
    EXPECT_EQ(line->positionCount(), 100);
    EXPECT_TRUE(Near(line->GetPosition(99), {0, 0, 99}));
}

TEST_F(Line, FewerPointsThanTheCountLeaveTheRestAsTheyWere) {
    line->SetPositionCount(4);
    line->SetPosition(3, {9, 9, 9});
    std::vector<Vector3> pts = {{1, 0, 0}, {2, 0, 0}};
    line->SetPositions(pts);
    EXPECT_TRUE(Near(line->GetPosition(1), {2, 0, 0}));
    EXPECT_TRUE(Near(line->GetPosition(3), {9, 9, 9}));
}

TEST_F(Line, CountChangesKeepTheFirstPointsAndClampAtZero) {
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    // Growing keeps the existing points and fills the new ones with zero; a negative count is
    // treated as 0.
    line->SetPositionCount(250);
    EXPECT_EQ(line->positionCount(), 250);
    EXPECT_TRUE(Near(line->GetPosition(0), {1, 2, 3}));
    EXPECT_TRUE(Near(line->GetPosition(249), {0, 0, 0}));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(Line, OutOfRangeIndicesAreIgnored) {
    line->SetPositionCount(1);
    // Just below the range, just past its end, and far outside. Reading such an index gives the
    // zero vector, and point 0 must stay untouched.
    for (int i : {-1, 1, 1000}) {
        line->SetPosition(i, {5, 5, 5});
        EXPECT_TRUE(Near(line->GetPosition(i), {0, 0, 0})) << i;
    }
    EXPECT_TRUE(Near(line->GetPosition(0), {0, 0, 0}));
}

TEST_F(Line, SubmitsWorldPointsWithItsStyle) {
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(1, {0, 1, 5});
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->dashLength = 0.8f;
    RenderQueue q;
    line->Submit(q);
    ASSERT_EQ(q.lines().size(), 1u);
    EXPECT_EQ(q.lines()[0].count, 2u);
    EXPECT_FLOAT_EQ(q.lines()[0].style.startWidth, 0.5f);
    EXPECT_FLOAT_EQ(q.lines()[0].style.dashLength, 0.8f);
    EXPECT_TRUE(Near(q.linePoints()[1], {0, 1, 5}));
}

TEST_F(Line, LocalPointsFollowTheObject) {
    line->useWorldSpace = false;
    line->transform().SetPosition({10, 0, 0});
    line->SetPositionCount(2);
    // Point 0 is left at its initial zero, so it should land on the object's own position, (10, 0,
    // 0).
    line->SetPosition(1, {0, 0, 1});
    RenderQueue q;
    line->Submit(q);
    ASSERT_EQ(q.linePoints().size(), 2u);
    EXPECT_TRUE(Near(q.linePoints()[0], {10, 0, 0}));
    EXPECT_TRUE(Near(q.linePoints()[1], {10, 0, 1}));
}

TEST_F(Line, ZeroOrOnePointDrawsNothing) {
    // A segment needs two points, so neither count may queue a line.
    for (int n : {0, 1}) {
        line->SetPositionCount(n);
        RenderQueue q;
        line->Submit(q);
        EXPECT_TRUE(q.lines().empty()) << n;
    }
}

} // namespace
