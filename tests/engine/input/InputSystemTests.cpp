/*
 * Checks how hand-made SDL finger, mouse and focus input becomes the touches, mouse buttons and
 * pointer position that Input reports. A test feeds events through the fixture's helpers, calls
 * Frame() so the world takes them in, and then reads the static Input calls. Events fed before the
 * same Frame() are seen together, so where Frame() stands decides which phase is expected. The
 * last test leaves the fixture out and asks Input about a world that has no input system.
 */
#include "tests/engine/input/InputTestFixture.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

class InputEvents : public inputtest::InputFixture {
  protected:
    // The base must run first, since it adds the input system whose switch is turned on here.
    // Tracking starts off, and touchCount() would stay 0 without this call.
    void SetUp() override {
        InputFixture::SetUp();
        Input::EnableTouchTracking();
    }
};

TEST_F(InputEvents, FingerPositionsArePixelsFromTheBottomLeft) {
    engine::Screen::SetSize(200, 400);
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL measures y downwards and the engine upwards: x is 0.25 * 200 = 50, y is (1 - 0.25) * 400
    // = 300.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 300));
    EXPECT_EQ(engine::Screen::width(), 200);
}

TEST_F(InputEvents, HeadlessScreenDefaultsToPortrait540By960) {
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
    // A size below one pixel is raised to 1, so code that divides by the width has a usable
    // number.
    engine::Screen::SetSize(0, -5);
    EXPECT_EQ(engine::Screen::width(), 1) << "never a zero-sized screen";
}

TEST_F(InputEvents, LeftMouseButtonIsOneTouchAndTheMouseButtonsReportPressAndRelease) {
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The default screen is 960 high, so a press 60 pixels from the top lies 900 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 900));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 900, 0));

    MouseMove(110, 50);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The window y went from 60 to 50, which is 900 to 910 counted from the bottom, hence +10 on
    // both axes.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 50);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Ended and the button-up answer last one frame, so an idle frame must clear both.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputEvents, OtherButtonsAndPlainMotionMakeNoTouch) {
    MouseMove(5, 5);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Input counts right as 1 and middle as 2, whereas SDL numbers middle 2 and right 3, so the
    // indexes are translated and not passed through.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(3)) << "unknown buttons are never pressed";
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputEvents, MouseMadeFromAFingerIsNotASecondTouch) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // SDL marks mouse events it makes from a finger with SDL_TOUCH_MOUSEID. Counting them as a
    // left-button touch as well would give two touches for one finger.
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f);
    MouseMove(324, 480, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 1, 0.6f, 0.5f);
    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 324, 480, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The made-up mouse events add no touch but still move the pointer: 0.6 * 540 = 324, and 960 -
    // 480 = 480.
    EXPECT_EQ(Input::mousePosition(), Vector3(324, 480, 0)) << "the pointer still follows the finger";
}

TEST_F(InputEvents, FingerMadeFromTheMouseIsNotASecondTouch) {
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480);
    // The mirror case: SDL_MOUSE_TOUCHID marks finger events made from the mouse, and here the
    // real mouse press supplies the one touch.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Frame();
    // The released touch is still listed for this frame, and is gone in the next.
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEvents, TwoFingersAndTheMouseAreThreeTouches) {
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 3);
    // Ids are handed out from 0 in the order the touches began. The SDL finger ids 1 and 2 do not
    // show through.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Input::GetTouch(i).fingerId, i);
}

TEST_F(InputEvents, SingleTouchModeKeepsOnlyTheFirstFinger) {
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputEvents, LosingFocusCancelsTouchesAndReleasesTheMouse) {
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    Frame();
    // The focus change comes between two frames, so its effect is read after the next Frame().
    // Cancelled touches stay listed for that one frame.
    world.NotifyFocus(false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    world.NotifyFocus(true);
    // The mouse's own late release must not start a touch or end one twice.
    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Without an input system the static calls answer with defaults, and switching tracking on has to
// be harmless.
TEST(InputWithoutSystem, AnswersNothingPressed) {
    engine::World world;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::touchTrackingEnabled());
    Input::EnableTouchTracking();
    EXPECT_EQ(Input::mousePosition(), Vector3());
}

} // namespace
