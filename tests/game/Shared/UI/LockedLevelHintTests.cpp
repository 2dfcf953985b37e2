/*
 * Drives a level button with a lock object and a hint text through a simulated screen, once for a
 * locked level and once for an open one. LockedButton builds the objects and counts the clicks
 * that reach the level action; the tests tap it, run frames and read the lock, the hint and that
 * count.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/LockedLevelHint.h"
#include "tests/game/Shared/ScreensFixture.h"

#include <gtest/gtest.h>

#include <string>

using RizevOderer::Runner::LevelSelectButton;
using RizevOderer::Runner::LockedLevelHint;

namespace {

/// One level button with its lock and hint, as the level button template lays them out.
struct LockedButton {
    LevelSelectButton* button = nullptr;
    LockedLevelHint* hint = nullptr;
    engine::GameObject* lock = nullptr;
    engine::Text* hintText = nullptr;
    int clicks = 0;

    LockedButton(screens_tests::ScreensWorld& w, int index, bool unlocked) {
        button = w.Button<LevelSelectButton>("Level", w.canvas, 200, 200);
        engine::GameObject* go = &button->gameObject();
        lock = w.Rect("Lock", go);
        engine::GameObject* hintObject = w.Rect("Hint", go);
        hintText = w.Rect("Text", hintObject)->AddComponent<engine::Text>();
        // The hint is added while the object is inactive, so all its fields are set before the
        // object becomes active.
        go->SetActive(false);
        hint = go->AddComponent<LockedLevelHint>();
        hint->m_Button = button;
        hint->m_Lock = lock;
        hint->m_Hint = hintObject;
        hint->m_HintText = hintText;
        go->SetActive(true);
        // The action is bound to this object's address, so a LockedButton has to stay where it was
        // built.
        button->SetData(index, unlocked, LevelSelectButton::IndexAction::Bind(this, &LockedButton::Clicked));
    }
    void Clicked(int) { ++clicks; }
};

TEST(LockedLevelHint, ALockedLevelShowsItsLockAndATapSaysWhichWinOpensItForTwoSecondsAtAnyFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
        SCOPED_TRACE(dt);
        screens_tests::ScreensWorld w;
        LockedButton b(w, 3, false);
        w.RunFrames(1, dt);
        EXPECT_TRUE(b.lock->activeSelf());
        EXPECT_FALSE(b.hint->HintShown());
        w.Tap(b.button);
        EXPECT_EQ(b.clicks, 0) << "a locked level stays shut";
        EXPECT_FALSE(b.button->m_Button->interactable());
        EXPECT_TRUE(b.hint->HintShown());
        // Index 3 is the fourth level, so the level to win first is number 3.
        EXPECT_EQ(b.hintText->text(), "win level 3 to open");
        // Up for 2 s of real time, gone in the frame after.
        int frames = static_cast<int>(std::lround(2.0f / dt));
        // At 1/30 s the count is 60: the hint is still up after 59 more frames and gone after 61.
        w.RunFrames(frames - 1, dt);
        EXPECT_TRUE(b.hint->HintShown());
        w.RunFrames(2, dt);
        EXPECT_FALSE(b.hint->HintShown());
    }
}

TEST(LockedLevelHint, AnOpenLevelHasNoLockAndATapPlaysItWithoutAHint) {
    screens_tests::ScreensWorld w;
    LockedButton b(w, 0, true);
    w.RunFrames(1);
    EXPECT_FALSE(b.lock->activeSelf());
    w.Tap(b.button);
    EXPECT_EQ(b.clicks, 1);
    EXPECT_FALSE(b.hint->HintShown());
    // Locked again when the stored progress says so, the next time the screen gives the data.
    b.button->SetData(0, false, LevelSelectButton::IndexAction::Bind(&b, &LockedButton::Clicked));
    w.RunFrames(1);
    EXPECT_TRUE(b.lock->activeSelf());
}

} // namespace
