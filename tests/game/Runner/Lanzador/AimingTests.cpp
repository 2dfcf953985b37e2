/*
 * Plays touches into the launcher and checks how the pivots turn and which shots are counted.
 * Touch feeds one phase of a finger and runs a frame, so a gesture is a series of calls from Began
 * through Moved or Stationary to Ended or Canceled. Moving turns the aim, releasing fires and puts
 * the starting angles back, and cancelling does neither. Shot counts add up within a test, so
 * later expectations include earlier shots.
 */
#include "tests/game/Runner/Lanzador/CombatFixture.h"

#include "game/Runner/Lanzador/Ball.h"
#include "game/Runner/Lanzador/Grenade.h"

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/Core/UI/View.h"

namespace combat_test {
namespace {

using Aiming = CombatFixture;

/// A screen of the flow for the aiming tests.
class PanelView : public RizevOderer::Core::View {
  public:
    BR_COMPONENT(PanelView)
};

TEST_F(Aiming, AFingerThatComesDownOnAScreensButtonNeitherAimsNorFires) {
    t.world.AddSystem<UiSystem>();
    Screen::SetSize(1080, 1920);
    GameObject* canvas = t.Make("Canvas");
    canvas->AddComponent<Canvas>();
    // A button at (0, 0)-(400, 400) on a flow screen, and a picture at (600, 0)-(1000, 400) on no screen.
    auto box = [&](const std::string& name, Transform& parent, float x) {
        GameObject* go = t.Make(name);
        auto& rt = go->UseTransform<RectTransform>();
        rt.SetParent(&parent, false);
        // With anchors and pivot in the lower left corner, the anchored position is that corner of
        // the box. A box at x 600 therefore covers 600 to 1000 across and 0 to 400 up.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({400, 400});
        rt.SetAnchoredPosition({x, 0});
        go->AddComponent<Image>();
        return go;
    };
    GameObject* screen = t.Make("Screen");
    auto& screenRect = screen->UseTransform<RectTransform>();
    screenRect.SetParent(&canvas->transform(), false);
    screenRect.SetAnchorMin({0, 0});
    // Anchors from 0 to 1 with no extra size stretch the screen over the whole canvas, so its
    // rectangle contains every point touched below.
    screenRect.SetAnchorMax({1, 1});
    screenRect.SetSizeDelta({0, 0});
    screen->AddComponent<PanelView>();
    GameObject* button = box("Pause", screen->transform(), 0);
    button->AddComponent<Button>();
    box("Picture", canvas->transform(), 600);
    t.RunFrames(1, 0.02f);
    const Vector3 start = pivots[0]->eulerAngles();

    // Starts at (200, 200) and moves to (150, 260), both on the button. Neither the drag nor the
    // release may reach the launcher.
    Touch(200, 200, TouchPhase::Began);
    Touch(150, 260, TouchPhase::Moved);
    Touch(150, 260, TouchPhase::Ended);
    EXPECT_EQ(tally->shots(ShotType::Normal), 0);
    EXPECT_TRUE(testing_support::Near(Quaternion::Euler(pivots[0]->eulerAngles()), Quaternion::Euler(start)));
    // Dragged off the button it is still the button's finger.
    Touch(200, 200, TouchPhase::Began);
    // (800, 900) is off the button and above the picture. What counts is where the finger came
    // down, not where it is now.
    Touch(800, 900, TouchPhase::Moved);
    Touch(800, 900, TouchPhase::Ended);
    EXPECT_EQ(tally->shots(ShotType::Normal), 0);
    // A button that does not take presses, a picture and the open screen aim and fire as before.
    button->GetComponent<Button>()->SetInteractable(false);
    // One tap each on the disabled button, the picture and the empty area gives three shots. Lying
    // inside a flow screen's rectangle is not enough to block a touch.
    for (Vector2 at : {Vector2{200, 200}, Vector2{800, 200}, Vector2{500, 1500}}) {
        Touch(at.x, at.y, TouchPhase::Began);
        Touch(at.x, at.y, TouchPhase::Ended);
    }
    EXPECT_EQ(tally->shots(ShotType::Normal), 3);
}

TEST_F(Aiming, DragTurnsThePivotsAgainstTheFinger) {
    struct Case {
        // The expected yaw is -dx * sensitivity * dt and the pitch is dy * sensitivity * dt, in
        // degrees. For the first row that is 100 * 1.5 * 0.02 = 3, and 50 pixels over 0.04 s give
        // the same 3.
        float dx, dy, dt, sensitivity, yaw, pitch;
    };
    const Case cases[] = {
        {-100, 0, 0.02f, 1.5f, 3, 0},  // left turns the aim right
        {100, 0, 0.02f, 1.5f, -3, 0},  // right turns it left
        {0, -100, 0.02f, 1.5f, 0, -3}, // down raises it
        {0, 100, 0.02f, 1.5f, 0, 3},   // up lowers it
        {-50, 0, 0.04f, 1.5f, 3, 0},   // scaled by the frame time
        {-100, 0, 0.02f, 3.0f, 6, 0},  // and by the sensitivity
        {-100, -100, 0.02f, 1.5f, 3, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " dt " << c.dt << " s " << c.sensitivity);
        manager->m_InputSensitivity = c.sensitivity;
        Quaternion start[3];
        for (int i = 0; i < 3; ++i)
            start[i] = pivots[i]->localRotation();
        // Putting the finger down must not turn anything; it only gives the drag its starting
        // point.
        Touch(500, 500, TouchPhase::Began);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(testing_support::Near(pivots[i]->localRotation(), start[i]));
        Touch(500 + c.dx, 500 + c.dy, TouchPhase::Moved, c.dt);
        // Yaw comes first and pitch is applied about the already turned axis. The order matters in
        // the last row, where both change, and multiplying after the start rotation keeps the turn
        // in the pivot's own frame.
        Quaternion expected = Quaternion::Euler(0, c.yaw, 0);
        expected = expected * Quaternion::Euler(c.pitch, 0, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(testing_support::Near(pivots[i]->localRotation(), start[i] * expected)) << "pivot " << i;
        Touch(500 + c.dx, 500 + c.dy, TouchPhase::Ended);
        t.RunFrames(1);
    }
}

TEST_F(Aiming, ReleaseFiresOnceAndRestoresTheStartAngles) {
    Vector3 start[3];
    for (int i = 0; i < 3; ++i)
        start[i] = pivots[i]->eulerAngles();
    Touch(300, 300, TouchPhase::Began);
    // The tenth step ends at (100, 370), the point of the release, so the release itself adds no
    // movement.
    for (int k = 1; k <= 10; ++k)
        Touch(300 - 20.0f * k, 300 + 7.0f * k, TouchPhase::Moved);
    // Makes sure that the drag really turned the aim; otherwise the check that it is restored
    // would pass without proving anything.
    EXPECT_GT(Quaternion::Angle(Quaternion::Euler(pivots[0]->eulerAngles()), Quaternion::Euler(start[0])), 1.0f);
    Touch(100, 370, TouchPhase::Ended);
    // Compared as rotations, because different Euler angles, such as 0 and 360, can describe the
    // same direction.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(testing_support::Near(Quaternion::Euler(pivots[i]->eulerAngles()), Quaternion::Euler(start[i])));
    EXPECT_EQ(tally->shots(ShotType::Normal), 1);
    EXPECT_EQ(Count("Ball"), 1);
}

TEST_F(Aiming, RecoilOnANodeAboveTheSpawnPointIsRefused) {
    // This pivot carries the spawn point, so recoil applied to it would move the place that shots
    // start from.
    cannon->_recoil = pivots[2];
    const Vector3 spawnAt = spawn->position();
    Log::Clear();
    cannon->Dispara();
    t.RunFrames(2, 0.02f);
    EXPECT_TRUE(testing_support::Near(spawn->position(), spawnAt, 1e-5f));
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("'_recoil' carries the spawn point"), std::string::npos) << Log::Errors()[0];
    // The second shot must not report the same problem again, so the log still holds one error.
    cannon->Dispara();
    t.RunFrames(2, 0.02f);
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST_F(Aiming, TapWithoutMovingFiresAlongTheStartingAim) {
    Quaternion before = pivots[2]->rotation();
    Touch(200, 200, TouchPhase::Began);
    Touch(200, 200, TouchPhase::Ended);
    EXPECT_TRUE(testing_support::Near(pivots[2]->rotation(), before));
    EXPECT_EQ(tally->shots(ShotType::Normal), 1);
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    // The ball leaves along the spawn point's forward direction at speed 20, with no turn added by
    // the tap.
    EXPECT_TRUE(testing_support::Near(ball->GetComponent<Rigidbody>()->velocity(), spawn->forward() * 20.0f, 1e-3f));
}

TEST_F(Aiming, CancelledTouchFiresNothingAndKeepsTheAim) {
    Touch(300, 300, TouchPhase::Began);
    Touch(250, 300, TouchPhase::Moved);
    Quaternion turned = pivots[0]->localRotation();
    Touch(250, 300, TouchPhase::Canceled);
    t.RunFrames(2);
    EXPECT_EQ(tally->shots(ShotType::Normal), 0);
    // Unlike a release, a cancelled touch leaves the pivots where the drag had turned them.
    EXPECT_TRUE(testing_support::Near(pivots[0]->localRotation(), turned));
}

TEST_F(Aiming, MachineGunFiresEveryIntervalWhileHeldAndOnceMoreOnRelease) {
    cannon->changeToAmetralladora();
    cannon->timeBetweenShots = 0.2f;
    // Starts the interval now, so the frame times below can be added up from zero.
    cannon->lastShot = static_cast<float>(t.world.time());
    // Frames 0.15 s apart: 0.15 does not exceed 0.2, 0.30 does.
    Touch(400, 400, TouchPhase::Began, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 0);
    Touch(400, 400, TouchPhase::Stationary, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 1);
    Touch(400, 400, TouchPhase::Stationary, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 1);
    Touch(400, 400, TouchPhase::Stationary, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 2);
    Touch(400, 400, TouchPhase::Stationary, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 2);
    // The release frame is due for an automatic shot too: both fire.
    Touch(400, 400, TouchPhase::Ended, 0.15f);
    // 0.30 s have passed since the second automatic shot, so a third one is due in this frame, and
    // the release adds its own: 2 + 1 + 1 = 4.
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), 4);
    // A release right after an automatic shot still fires its own.
    Touch(400, 400, TouchPhase::Began, 0.15f);
    Touch(400, 400, TouchPhase::Stationary, 0.15f);
    int before = tally->shots(ShotType::Ametralladora);
    // Only 0.15 s after the automatic shot, so no other is due and the count rises by just the
    // release shot.
    Touch(400, 400, TouchPhase::Ended, 0.15f);
    EXPECT_EQ(tally->shots(ShotType::Ametralladora), before + 1);
}

TEST_F(Aiming, GrenadeSwitchMidDragFiresAGrenade) {
    Touch(300, 300, TouchPhase::Began);
    Touch(280, 300, TouchPhase::Moved);
    cannon->changeToGrenade();
    // The kind of shot is decided at the release, not when the finger came down, so the switch
    // during the drag takes effect.
    Touch(280, 300, TouchPhase::Ended);
    EXPECT_EQ(tally->shots(ShotType::Grenade), 1);
    EXPECT_EQ(tally->shots(ShotType::Normal), 0);
    EXPECT_EQ(Count("Grenade"), 1);
    EXPECT_EQ(Count("Ball"), 0);
}

TEST_F(Aiming, OnlyTheFirstFingerAims) {
    // Injected directly, because both fingers have to be down in the same frame and Touch runs a
    // frame for one finger.
    input->Inject(0, {300, 300}, TouchPhase::Began);
    input->Inject(1, {600, 600}, TouchPhase::Began);
    t.world.RunFrame(0.02f);
    input->Inject(0, {300, 300}, TouchPhase::Stationary);
    // The second finger moves 500 pixels while the first rests, so any turn of the pivot could
    // come only from the wrong finger.
    input->Inject(1, {100, 600}, TouchPhase::Moved);
    Quaternion before = pivots[0]->localRotation();
    t.world.RunFrame(0.02f);
    EXPECT_TRUE(testing_support::Near(pivots[0]->localRotation(), before));
}

TEST_F(Aiming, NothingHappensWithoutARunner) {
    // Removed at once, so the tap that follows already finds no runner and must not create a ball.
    Object::DestroyImmediate(player);
    Touch(300, 300, TouchPhase::Began);
    Touch(300, 300, TouchPhase::Ended);
    EXPECT_EQ(Count("Ball"), 0);
}

TEST_F(Aiming, BallTimesOutAfterFiveSeconds) {
    Touch(300, 300, TouchPhase::Began);
    Touch(300, 300, TouchPhase::Ended);
    ASSERT_EQ(Count("Ball"), 1);
    // 245 frames make 4.9 s, just under the ball's five seconds. Six more bring it to 5.02 s.
    t.RunFrames(245, 0.02f);
    EXPECT_EQ(Count("Ball"), 1);
    t.RunFrames(6, 0.02f);
    EXPECT_EQ(Count("Ball"), 0);
}

} // namespace
} // namespace combat_test
