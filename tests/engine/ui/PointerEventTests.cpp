/*
 * Checks how UiSystem turns a pointer position into an ordered list of graphics, and how presses,
 * moves and releases on them become clicks, tints and pointer-down calls. Most tests build a
 * UiWorld, place boxes in pixels and drive HandlePointer through the fixture's Press, Move,
 * Release and Tap, so results are read at once without running a frame. The last test goes through
 * InputSystem instead and therefore needs frames. A pointer id ties a release to its press, so a
 * test must use the same id for both.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_test::UiWorld;

namespace {

/// Counts presses; stands for a gauge that wants the press only (no click).
class PressCounter : public Component, public IPointerDownHandler {
  public:
    // Pressing is all that raises this count; releases leave it alone, which lets a test tell a
    // press from a click.
    int presses = 0;
    Vector2 last;
    void OnPointerDown(PointerEventData& e) override {
        ++presses;
        last = e.position;
    }
};

// The listener keeps a reference to the caller's counter, so that int must live as long as the
// button can still be clicked. The button gets its Image first, which gives it something to be hit
// on and to tint.
Button* MakeButton(UiWorld& w, const std::string& name, float x, float y, float size, int& clicks) {
    Image* img = w.Box(name, x, y, size, size);
    auto* b = img->gameObject().AddComponent<Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

// Ghost and Hidden share Front's rectangle and are made after it, so either would come first in
// the list if its flag or inactive state were not honoured.
TEST(Raycast, TopMostTargetFirstAndSkipsNonTargets) {
    UiWorld w;
    Image* back = w.Box("Back", 0, 0, 500, 500);
    Image* front = w.Box("Front", 100, 100, 100, 100);
    Image* ghost = w.Box("Ghost", 100, 100, 100, 100);
    ghost->raycastTarget = false;
    Image* hidden = w.Box("Hidden", 100, 100, 100, 100);
    hidden->gameObject().SetActive(false);
    auto hits = w.ui.RaycastAll({150, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], front);
    EXPECT_EQ(hits[1], back);
    // (50, 50) lies in Back, which spans 0 to 500, but outside Front, which starts at 100. (600,
    // 50) is past Back's right edge, so the list is empty.
    EXPECT_EQ(w.ui.RaycastAll({50, 50}).size(), 1u);
    EXPECT_TRUE(w.ui.RaycastAll({600, 50}).empty());
}

TEST(Raycast, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
    UiWorld w;
    GameObject* overlay = w.Make("Overlay");
    auto* top = overlay->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Image* onTop = w.Box("OnTop", 0, 0, 200, 200, &top->transform());
    w.canvas->sortingOrder = 1;
    // Below is the last image made, so creation order alone would put it first; the orders 5
    // against 1 must decide instead.
    Image* below = w.Box("Below", 0, 0, 200, 200);
    auto hits = w.ui.RaycastAll({10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], onTop);
    EXPECT_EQ(hits[1], below);
}

TEST(Raycast, SeesCanvasesAsTheyAreEnabledAndDisabledInCreationOrder) {
    UiWorld w;
    Image* first = w.Box("First", 0, 0, 200, 200);
    GameObject* second = w.Make("Second");
    auto* canvas2 = second->AddComponent<Canvas>();
    Image* onSecond = w.Box("OnSecond", 0, 0, 200, 200, &canvas2->transform());
    // Equal sorting orders: the later canvas is on top.
    auto hits = w.ui.RaycastAll({10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], onSecond);
    EXPECT_EQ(hits[1], first);
    // Switched off (the component, then the object), it is gone; back on, it takes its old place.
    w.canvas->SetEnabled(false);
    // First and OnSecond both cover (10, 10), so whichever canvas is off shows as exactly one
    // missing entry.
    EXPECT_EQ(w.ui.RaycastAll({10, 10}), std::vector<Graphic*>{onSecond});
    w.canvas->SetEnabled(true);
    second->SetActive(false);
    EXPECT_EQ(w.ui.RaycastAll({10, 10}), std::vector<Graphic*>{first});
    second->SetActive(true);
    hits = w.ui.RaycastAll({10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], onSecond);
    // Destroyed, it is gone for good.
    Object::DestroyImmediate(second);
    EXPECT_EQ(w.ui.RaycastAll({10, 10}), std::vector<Graphic*>{first});
}

// Uses the plain TestWorld because UiWorld adds its UiSystem in the constructor, before there is a
// canvas. The rect is set up by hand for the same reason.
TEST(Raycast, SeesCanvasesEnabledBeforeTheSystemWasAdded) {
    testing_support::TestWorld t;
    Screen::SetSize(1080, 1920);
    GameObject* go = t.Make("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    GameObject* box = t.Make("Box");
    auto& rt = box->UseTransform<RectTransform>();
    rt.SetParent(&canvas->transform(), false);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 100});
    auto* image = box->AddComponent<Image>();
    // The system comes last and no frame runs before the raycast, so it has to find the canvas
    // that is already enabled by itself.
    auto& ui = t.world.AddSystem<UiSystem>();
    EXPECT_EQ(ui.RaycastAll({10, 10}), std::vector<Graphic*>{image});
}

// The steps run one after another on the same two buttons, so a press left over from one row would
// spoil the next. A click needs both press and release on the same button; where the pointer went
// in between does not matter, as the last row shows.
TEST(Click, PressAndReleaseOnTheSameWidget) {
    UiWorld w;
    int clicks = 0, otherClicks = 0;
    MakeButton(w, "A", 0, 0, 100, clicks);
    MakeButton(w, "B", 200, 0, 100, otherClicks);
    struct Step {
        const char* what;
        Vector2 press, move, release;
        int clicksA, clicksB;
    };
    const Step steps[] = {
        {"tap on A", {50, 50}, {50, 50}, {50, 50}, 1, 0},
        {"wiggle inside A", {10, 10}, {90, 90}, {60, 60}, 1, 0},
        {"press A, drag off, release outside", {50, 50}, {500, 500}, {500, 500}, 0, 0},
        {"press A, release on B", {50, 50}, {250, 50}, {250, 50}, 0, 0},
        {"press outside, release on A", {500, 500}, {50, 50}, {50, 50}, 0, 0},
        {"press A, drag off and back, release on A", {50, 50}, {500, 500}, {40, 40}, 1, 0},
    };
    for (const Step& s : steps) {
        // Zeroed for each row, so the expected numbers are per gesture and not running totals.
        clicks = otherClicks = 0;
        w.Press(0, s.press);
        w.Move(0, s.move);
        // Sends a second move only where the release point differs from the move point, as in the
        // wiggle and the drag off and back; the pointer is thus already at its release point when
        // it goes up.
        if (!(s.move == s.release)) w.Move(0, s.release);
        w.Release(0, s.release);
        EXPECT_EQ(clicks, s.clicksA) << s.what;
        EXPECT_EQ(otherClicks, s.clicksB) << s.what;
    }
}

TEST(Click, CanceledTouchDoesNotClick) {
    UiWorld w;
    int clicks = 0;
    MakeButton(w, "A", 0, 0, 100, clicks);
    w.Press(0, {50, 50});
    // Calls HandlePointer directly because the fixture's Release sends Ended. The point is still
    // on the button, so only the Canceled phase can hold back the click.
    w.ui.HandlePointer(0, {50, 50}, TouchPhase::Canceled);
    EXPECT_EQ(clicks, 0);
}

TEST(Click, LabelOnAButtonPassesThePressToTheButton) {
    UiWorld w;
    int clicks = 0;
    Button* b = MakeButton(w, "A", 0, 0, 100, clicks);
    // The icon covers 10 to 60 on both axes and lies on top of its button, so the tap at (20, 20)
    // hits the icon, which has no handler of its own. The click counts only if the press is passed
    // up to the parent.
    Image* icon = w.Box("Icon", 10, 10, 50, 50, &b->transform());
    (void)icon;
    w.Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

// Both buttons contain (50, 50) and Locked is on top. Falling through to the next hit would raise
// below, so a locked button must use up the tap.
TEST(Click, NotInteractableIgnoresClicksButStillBlocksWhatIsBelow) {
    UiWorld w;
    int below = 0, clicks = 0;
    MakeButton(w, "Below", 0, 0, 200, below);
    Button* b = MakeButton(w, "Locked", 0, 0, 100, clicks);
    b->SetInteractable(false);
    w.Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(b->targetGraphic->tint(), b->disabledColor);
    // The same tap now clicks, which shows that the earlier taps were stopped by the flag and not
    // by the layout.
    b->SetInteractable(true);
    w.Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(Click, DisabledButtonComponentIgnoresClicks) {
    UiWorld w;
    int clicks = 0;
    Button* b = MakeButton(w, "A", 0, 0, 100, clicks);
    // Switches off the Button component only; its object and Image stay on, unlike a hidden
    // button.
    b->SetEnabled(false);
    w.Tap({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST(Press, PressedTintWhileHeldOverTheButton) {
    UiWorld w;
    int clicks = 0;
    Button* b = MakeButton(w, "A", 0, 0, 100, clicks);
    // The test assigns no targetGraphic, so the button must have found one itself. The ASSERT
    // stops the test before a null pointer is read.
    Graphic* g = b->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    w.Press(0, {50, 50});
    EXPECT_EQ(g->tint(), b->pressedColor);
    // Leaving the button drops the pressed tint while the finger is still down, and coming back
    // restores it, so the tint follows both the press and the position.
    w.Move(0, {500, 500});
    EXPECT_EQ(g->tint(), b->normalColor);
    w.Move(0, {50, 50});
    EXPECT_EQ(g->tint(), b->pressedColor);
    w.Release(0, {50, 50});
    EXPECT_EQ(g->tint(), b->normalColor);
}

TEST(Press, PointerDownHandlerOnAParentGetsPressesOnItsChildren) {
    UiWorld w;
    Image* bar = w.Box("Bar", 0, 0, 400, 50);
    auto* counter = bar->gameObject().AddComponent<PressCounter>();
    w.Box("Fill", 0, 0, 200, 50, &bar->transform());
    // x = 100 is on Fill, which spans 0 to 200, so this press has to climb to the counter on Bar.
    // The press at x = 300 below hits Bar itself.
    w.Press(0, {100, 25});
    w.Release(0, {100, 25});
    w.Press(1, {300, 25});
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->last, Vector2(300, 25));
    // y = 300 is above the 50 pixel high bar, so the count stays at 2.
    w.Press(2, {300, 300});
    EXPECT_EQ(counter->presses, 2);
}

TEST(Press, TwoFingersPressTwoButtons) {
    UiWorld w;
    int a = 0, b = 0;
    MakeButton(w, "A", 0, 0, 100, a);
    MakeButton(w, "B", 200, 0, 100, b);
    w.Press(0, {50, 50});
    w.Press(1, {250, 50});
    // Lifted in the opposite order to the presses: a single shared pressed widget would lose one
    // of the two clicks.
    w.Release(1, {250, 50});
    w.Release(0, {50, 50});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(Touches, ReachTheUiThroughTheInputSystemAndStayVisibleToTheGame) {
    testing_support::TestWorld t;
    auto& input = t.world.AddSystem<InputSystem>();
    t.world.AddSystem<UiSystem>();
    Screen::SetSize(1080, 1920);
    auto* canvas = t.Make("Canvas")->AddComponent<Canvas>();
    GameObject* go = t.Make("Button");
    auto& rt = go->UseTransform<RectTransform>();
    rt.SetParent(&canvas->transform(), false);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 100});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Tracking is switched by a static call and not per world, so the test turns it off again at
    // the end. The checks are EXPECTs, which do not leave the test on failure, so that last line
    // is still reached.
    Input::EnableTouchTracking();
    input.Inject(0, {50, 50}, TouchPhase::Began);
    t.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    input.Inject(0, {50, 50}, TouchPhase::Ended);
    t.RunFrames(1);
    // A touch that has ended still counts during the frame in which it ends, so game code can read
    // its Ended phase although the UI has already made a click of it.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    Input::DisableTouchTracking();
}

} // namespace
