/*
 * Checks where the runner camera stands and looks for each angle preset, with the side lock, while
 * gliding, and when there is no runner to follow. Both position and aim come from offsets added to
 * the runner's position. ResetCamera applies them at once, while running frames goes through the
 * camera's own follow step. The fixture makes camera and runner separately, so a test can leave
 * one out or choose which comes first.
 */
#include "game/Runner/CameraManager.h"
#include "game/Runner/PlayerController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Vector3;
using RizevOderer::Runner::CameraManager;
using RizevOderer::Runner::PlayerController;
using testing_support::Near;

namespace {

struct CameraFixture : ::testing::Test {
    testing_support::TestWorld tw;
    CameraManager* camera = nullptr;
    PlayerController* player = nullptr;
    // Starts the camera at (1, 2, 3), a place none of the expected results share, so a camera that
    // was not moved is easy to tell.
    void MakeCamera() {
        engine::GameObject* go = tw.Make("Main Camera");
        go->transform().SetPosition(Vector3(1, 2, 3));
        camera = go->AddComponent<CameraManager>();
    }
    void MakePlayer(Vector3 at) {
        engine::GameObject* go = tw.Make("Player");
        go->transform().SetPosition(at);
        player = go->AddComponent<PlayerController>();
        // Keeps the runner from advancing on its own, so expected camera positions can be worked
        // out from the spot given here.
        player->motion.m_AutoMoveForward = false;
    }
    Vector3 Aim() const { return camera->transform().forward(); }
};

TEST_F(CameraFixture, NoRunnerNoMove) {
    MakeCamera();
    engine::Quaternion r = camera->transform().rotation();
    tw.RunFrames(3);
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(camera->transform().rotation(), r));
}

// A runner at exactly (0, 1, 0) is treated as missing, and the reset leaves the camera alone. Keep
// runners in other tests off that point.
TEST_F(CameraFixture, RunnerTopAtWorldUpCountsAsNoRunner) {
    MakePlayer(Vector3(0, 1, 0));
    MakeCamera();
    camera->ResetCamera();
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(1, 2, 3)));
}

TEST_F(CameraFixture, PresetsSnap) {
    // Both vectors are relative to the runner, so the expected aim is look minus offset. For
    // Behind that is (0, 2, 6) - (0, 5, -9) = (0, -3, 15), then normalized.
    struct {
        CameraManager::CameraAnglePreset preset;
        Vector3 offset, look;
    } cases[] = {
        {CameraManager::CameraAnglePreset::Behind, {0, 5, -9}, {0, 2, 6}},
        {CameraManager::CameraAnglePreset::Overhead, {0, 9, -5}, {0, 0, 4}},
        {CameraManager::CameraAnglePreset::Side, {5, 5, -8}, {-0.5f, 1, 2}},
        {CameraManager::CameraAnglePreset::FirstPerson, {0, 1, 0}, {0, 1, 2}},
    };
    MakePlayer(Vector3(2, 0, 40));
    MakeCamera();
    for (auto c : cases) {
        camera->m_CameraAnglePreset = c.preset;
        camera->ResetCamera();
        // Side also locks the camera to the centre line, which drops the runner's x of 2. The
        // camera ends at (5, 5, 32) and not at (7, 5, 32). The look-at point drops it too, so the
        // aim is unchanged.
        bool locked = c.preset == CameraManager::CameraAnglePreset::Side;
        Vector3 p = locked ? Vector3(0, 0, 40) : Vector3(2, 0, 40);
        EXPECT_TRUE(Near(camera->transform().position(), p + c.offset)) << static_cast<int>(c.preset);
        EXPECT_TRUE(Near(Aim(), (c.look - c.offset).Normalized())) << static_cast<int>(c.preset);
    }
}

TEST_F(CameraFixture, CustomUsesTheSceneOffsetsAlone) {
    MakePlayer(Vector3(0, 0, 10));
    MakeCamera();
    camera->m_CameraAnglePreset = CameraManager::CameraAnglePreset::Custom;
    camera->m_Offset = Vector3(0, 3, -4);
    // The same height as the offset, so the aim is level: (0, 3, 0) - (0, 3, -4) points straight
    // along z.
    camera->m_LookAtOffset = Vector3(0, 3, 0);
    camera->ResetCamera();
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(0, 3, 6)));
    EXPECT_TRUE(Near(Aim(), Vector3(0, 0, 1)));
}

TEST_F(CameraFixture, LockKeepsTheCameraOnTheCentreLine) {
    MakePlayer(Vector3(3, 0, 10));
    MakeCamera();
    camera->m_LockCameraPosition = true;
    // The runner is at x = 3, where the camera would follow without the lock.
    camera->ResetCamera();
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0.0f);
}

TEST_F(CameraFixture, PutSide) {
    MakePlayer(Vector3(0, 0, 20));
    MakeCamera();
    camera->PutSide();
    // The second call must change nothing: the offset is set, not added to, so it stays (15, 15,
    // -13).
    camera->PutSide();
    EXPECT_TRUE(Near(camera->GetCameraOffset(), Vector3(15, 15, -13)));
    EXPECT_TRUE(camera->GetCameraLockStatus());
    tw.RunFrames(1);
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(15, 15, 7)));
}

TEST_F(CameraFixture, GlideExtremes) {
    MakePlayer(Vector3(0, 0, 0));
    MakeCamera();
    camera->m_SmoothCameraFollow = true;
    // A 0.1 s frame at strength 10 lands on the target that frame.
    tw.RunFrames(1, 0.1f);
    // Strength times frame time is the share of the way covered: 10 * 0.1 = 1, the whole distance.
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(0, 5, -9)));
    EXPECT_TRUE(Near(Aim(), Vector3(0, -3, 15).Normalized(), 1e-3f));

    // Strength 0: x and y stay, z follows the runner exactly, the aim stays.
    camera->m_SmoothCameraFollowStrength = 0.0f;
    Vector3 aim = Aim();
    // Moved by hand: the runner's own step would put it back.
    player->SetEnabled(false);
    player->transform().SetPosition(Vector3(0, 2, 30));
    tw.RunFrames(1, 0.1f);
    // The target height is now 2 + 5 = 7, yet y stays at 5 because the share is 0. Only z jumps to
    // 21, so the camera never trails along the track.
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(0, 5, 30 - 9)));
    EXPECT_TRUE(Near(Aim(), aim, 1e-3f));

    // A partial glide moves a fraction of the way sideways and up.
    camera->m_SmoothCameraFollowStrength = 5.0f;
    tw.RunFrames(1, 0.1f);
    // 5 * 0.1 covers half of the way from 5 to 7, which gives 6.
    EXPECT_NEAR(camera->transform().position().y, 5.0f + 0.5f * 2.0f, 1e-4f);
    // ResetCamera snaps whatever the glide setting.
    camera->ResetCamera();
    EXPECT_TRUE(Near(camera->transform().position(), Vector3(0, 7, 21)));
}

TEST_F(CameraFixture, ASecondCameraRemovesItself) {
    MakeCamera();
    engine::GameObject* other = tw.Make("Camera 2");
    other->AddComponent<CameraManager>();
    tw.RunFrames(1);
    EXPECT_EQ(CameraManager::Instance(), camera);
    // The whole second object goes, not just its component, and the first camera remains the
    // instance.
    EXPECT_EQ(engine::GameObject::Find("Camera 2"), nullptr);
}

} // namespace
