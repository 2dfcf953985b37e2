/*
 * Buttons are tapped through the screen fixture, and the listeners they call and the click sounds
 * they start are compared with what is expected. The first tests cover the plain flow button: the
 * order and removal of listeners, hiding, disabling and a missing widget. The last covers the
 * level button, which reports its level index to a callback given by SetData. Listeners are mostly
 * bound as object plus method, because that pair is what removal compares.
 */
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/RizevOdererButton.h"
#include "tests/game/Shared/ScreensFixture.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RizevOderer::Runner::LevelSelectButton;
using RizevOderer::Runner::RizevOdererButton;
using RizevOderer::Runner::SoundID;
using screens_tests::ScreensWorld;

namespace {

/// Writes which of its handlers ran into a shared log.
struct Handlers {
    // The log is shared between handlers, so the order of calls across different objects can be
    // read from it.
    std::vector<std::string>* log;
    std::string name;
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
};

using Action = RizevOdererButton::Action;

TEST(RizevOdererButton, ListenersRunInOrderAddedAndRemovalTakesTheLastEqualOne) {
    ScreensWorld w;
    w.MakeAudio();
    auto* button = w.Button("Button", w.canvas, 0, 0);
    std::vector<std::string> log;
    Handlers one{&log, "one"}, two{&log, "two"};
    button->AddListener(Action::Bind(&one, &Handlers::A));
    button->AddListener(Action::Bind(&two, &Handlers::A));
    button->AddListener(Action::Bind(&one, &Handlers::B));
    button->AddListener(Action::Bind(&one, &Handlers::A));
    w.RunFrames(1);
    w.Tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"one.A", "two.A", "one.B", "one.A"}));

    log.clear();
    // Fresh callbacks bound to the same object and method match; the last of two equal entries goes.
    button->RemoveListener(Action::Bind(&one, &Handlers::A));
    w.Tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"one.A", "two.A", "one.B"}));

    log.clear();
    // Another method of the same object, the same method of another object, a plain function object: absent.
    Handlers three{&log, "three"};
    button->RemoveListener(Action::Bind(&three, &Handlers::A));
    button->RemoveListener(Action([] {}));
    button->RemoveListener(Action::Bind(&two, &Handlers::B));
    // None of the three removals matched, so the entries are still one.A, two.A and one.B.
    EXPECT_EQ(button->ListenerCount(), 3u);
    button->RemoveListener(Action::Bind(&one, &Handlers::A));
    // The first of these two calls removes the remaining one.A; the second finds nothing and must
    // leave the others alone.
    button->RemoveListener(Action::Bind(&one, &Handlers::A));
    w.Tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"two.A", "one.B"}));
}

TEST(RizevOdererButton, EveryClickPlaysItsSoundAndAHiddenButtonHearsNothing) {
    ScreensWorld w;
    w.MakeAudio();
    auto* button = w.Button("Button", w.canvas, 0, 0);
    int clicks = 0;
    button->AddListener(Action([&] { ++clicks; }));
    w.LetSoundsPlay();
    w.Tap(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.Plays("click"), 1);
    // Hidden and shown twice: its widget still calls it once per click.
    for (int i = 0; i < 2; ++i) {
        button->gameObject().SetActive(false);
        button->gameObject().SetActive(true);
    }
    w.LetSoundsPlay();
    w.Tap(button);
    // If hiding did not unhook the button from its widget, the two rounds would leave three
    // subscriptions and this tap would count three clicks.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(w.Plays("click"), 2);
    // A click on the widget while the flow button is disabled does nothing.
    button->SetEnabled(false);
    // The widget's event is invoked directly, so it is the flow button's own disabled state that
    // has to keep the listener from running.
    button->m_Button->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
    // A button told to play no sound plays none.
    button->SetEnabled(true);
    button->m_ButtonSound = SoundID::None;
    w.LetSoundsPlay();
    w.Tap(button);
    // The listeners still run without a sound: the click count goes up while the number of plays
    // stays at 2.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(w.Plays("click"), 2);
}

TEST(RizevOdererButton, AListenerThatTakesItselfOffDuringAClickIsCalledOnce) {
    ScreensWorld w;
    auto* button = w.Button("Button", w.canvas, 0, 0);
    std::vector<std::string> log;
    struct SelfRemoving {
        RizevOdererButton* button;
        std::vector<std::string>* log;
        void Run() {
            log->push_back("run");
            // The list is changed while it is being walked. The listener behind this one must
            // still be called in the same click, which is why "after" appears for both taps.
            button->RemoveListener(Action::Bind(this, &SelfRemoving::Run));
        }
    } self{button, &log};
    button->AddListener(Action::Bind(&self, &SelfRemoving::Run));
    button->AddListener(Action([&] { log.push_back("after"); }));
    w.RunFrames(1);
    w.Tap(button);
    w.Tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"run", "after", "after"}));
}

TEST(RizevOdererButton, WithoutItsWidgetItSaysSoAndDoesNotCrash) {
    ScreensWorld w;
    w.Make("Lonely")->AddComponent<RizevOdererButton>();
    w.RunFrames(2);
    // One line after two frames: the missing widget is reported once and not again in each frame.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors().back().find("RizevOdererButton on 'Lonely': m_Button is not set"),
              std::string::npos);
}

// Gives each level button a text label as a child, since SetData writes the level's number into
// it.
struct LevelButtonWorld : ScreensWorld {
    LevelSelectButton* Level(const std::string& name, float x) {
        auto* b = Button<LevelSelectButton>(name, canvas, x, 0);
        b->m_Text = Rect("Label", &b->gameObject())->AddComponent<engine::Text>();
        return b;
    }
};

TEST(LevelSelectButton, SetDataNumbersFromOneLocksAndReportsItsIndexOnce) {
    LevelButtonWorld w;
    w.MakeAudio();
    auto* first = w.Level("First", 0);
    auto* fourth = w.Level("Fourth", 200);
    EXPECT_EQ(first->Index(), -1) << "not given a level yet";
    std::vector<int> clicked;
    struct Screen {
        std::vector<int>* clicked;
        void OnClick(int index) { clicked->push_back(index); }
    } screen{&clicked};
    // Indices count from zero and labels from one, so index 0 shows "1" and index 3 shows "4".
    first->SetData(0, true, LevelSelectButton::IndexAction::Bind(&screen, &Screen::OnClick));
    fourth->SetData(3, false, LevelSelectButton::IndexAction::Bind(&screen, &Screen::OnClick));
    EXPECT_EQ(first->m_Text->text(), "1");
    EXPECT_EQ(fourth->m_Text->text(), "4");
    EXPECT_TRUE(first->m_Button->interactable());
    EXPECT_FALSE(fourth->m_Button->interactable());
    EXPECT_TRUE(first->IsUnlocked());
    EXPECT_FALSE(fourth->IsUnlocked());
    // The base listeners are not what a level button calls.
    int baseCalls = 0;
    first->AddListener(RizevOdererButton::Action([&] { ++baseCalls; }));
    w.LetSoundsPlay();
    w.Tap(first);
    w.Tap(fourth);
    EXPECT_EQ(clicked, std::vector<int>{0}) << "a locked level cannot be clicked";
    EXPECT_EQ(baseCalls, 0);
    // Two buttons were tapped but one sound was played: the locked one is silent as well as
    // without effect.
    EXPECT_EQ(w.Plays("click"), 1);
    // Unlocked later, the same button works.
    fourth->SetData(3, true, LevelSelectButton::IndexAction::Bind(&screen, &Screen::OnClick));
    w.LetSoundsPlay();
    w.Tap(fourth);
    // SetData was called twice on this button, yet 3 is reported once, so the second callback
    // replaces the first instead of joining it.
    EXPECT_EQ(clicked, (std::vector<int>{0, 3}));
    EXPECT_EQ(w.Plays("click"), 2);
}

} // namespace
