/*
 * Checks how a Camera maps world points to viewport and screen positions and back, and which
 * camera counts as the main one. Each test gets a new world with a 540 x 960 portrait screen and
 * one camera at the origin looking along +z. In viewport results x and y run from 0 to 1 across
 * the frame, and z is the distance ahead of the camera in world units.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Near;

namespace {

struct CameraView : ::testing::Test {
    testing_support::TestWorld tw;
    Camera* cam = nullptr;
    void SetUp() override {
        tw.world.SetScreenSize(540, 960);
        cam = tw.Make("Camera")->AddComponent<Camera>();
    }
};

TEST_F(CameraView, LooksAlongPlusZWithPlusXOnTheRight) {
    Vector3 ahead = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4);
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 10}).x, 0.5f) << "+x is right";
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 10}).y, 0.5f) << "+y is up";
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -10}).z, 0.0f) << "behind has negative depth";
}

TEST_F(CameraView, FieldOfViewSetsTheFrameEdges) {
    cam->fieldOfView = 90;
    // With 90 degrees vertically, a point as high as it is far sits on the top edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 5}).y, 1.0f, 1e-4);
    // Half the frame's width at depth 5 is its half height, 5, times the aspect of 0.5625, so x =
    // 2.8125 lands on the right edge.
    float aspect = 540.0f / 960.0f;
    EXPECT_NEAR(cam->WorldToViewportPoint({5 * aspect, 0, 5}).x, 1.0f, 1e-4);
}

TEST_F(CameraView, ScreenPointsAreInPixelsFromTheBottomLeft) {
    Vector3 s = cam->WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(s.x, 270.0f, 1e-2);
    EXPECT_NEAR(s.y, 480.0f, 1e-2);
}

TEST_F(CameraView, FollowsItsTransformAndRoundTrips) {
    cam->transform().SetPosition({3, 4, 5});
    cam->transform().SetEulerAngles({20, -35, 0});
    const Vector3 points[] = {{3, 4, 9}, {0, 0, 20}, {-4, 6, 12}};
    for (Vector3 w : points) {
        Vector3 v = cam->WorldToViewportPoint(w);
        if (v.z <= 0) continue;
        EXPECT_TRUE(Near(cam->ViewportToWorldPoint(v), w, 1e-3f));
    }
    // Depth counts along the view direction, not world z: seven units along the turned forward
    // must read as z = 7.
    Vector3 ahead = cam->transform().position() + cam->transform().forward() * 7;
    EXPECT_TRUE(Near(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-4f));
}

TEST_F(CameraView, ALensShiftMovesThePictureAsAWholeAndStillRoundTrips) {
    cam->lensShift = {0.15f, -0.05f};
    // Every depth moves by the same share of the frame: a point ahead at 0.65, 0.45 near and far.
    for (float z : {2.0f, 10.0f, 400.0f}) {
        Vector3 v = cam->WorldToViewportPoint({0, 0, z});
        EXPECT_NEAR(v.x, 0.65f, 1e-5) << z;
        EXPECT_NEAR(v.y, 0.45f, 1e-5) << z;
    }
    cam->transform().SetEulerAngles({20, -35, 0});
    for (Vector3 w : {Vector3(3, 4, 9), Vector3(-4, 6, 12)}) {
        Vector3 v = cam->WorldToViewportPoint(w);
        // A hard stop here makes sure both points really are ahead, so neither round trip is
        // silently left out.
        ASSERT_GT(v.z, 0.0f);
        EXPECT_TRUE(Near(cam->ViewportToWorldPoint(v), w, 1e-3f));
    }
}

TEST_F(CameraView, ScaleDoesNotChangeTheView) {
    Vector3 before = cam->WorldToViewportPoint({1, 1, 6});
    // Uneven on purpose: if scale leaked into the view, the z factor of 2 would turn depth 6 into
    // 3.
    cam->transform().SetLocalScale({3, 0.5f, 2});
    EXPECT_TRUE(Near(cam->WorldToViewportPoint({1, 1, 6}), before, 1e-5f));
}

TEST_F(CameraView, BadClipPlanesAndFieldOfViewStayUsable) {
    cam->nearClipPlane = 0;
    cam->farClipPlane = -1;
    cam->fieldOfView = 0;
    // Used as given, a zero angle would divide by tan(0). Only finite entries are required here,
    // not particular replacement values.
    glm::mat4 p = cam->ProjectionMatrix(1.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(p[c][r]));
}

TEST_F(CameraView, MainPrefersTheTaggedEnabledCamera) {
    Camera* other = tw.Make("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam) << "first enabled camera when none is tagged";
    other->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    // The tagged camera is still disabled, so this leaves no candidate and main() returns null.
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
