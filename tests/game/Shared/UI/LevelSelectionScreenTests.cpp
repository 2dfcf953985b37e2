/*
 * Drives the level-selection screen inside a booted campaign and checks its locks, labels, pages,
 * quick play, back button and listeners. A fixture adds the screen and a main menu to the
 * campaign's views, and the tests click buttons through their widgets' events. Clicks raise the
 * campaign's shared events, which move the flow between menu, level select and gameplay, while
 * stored progress decides which levels are open. Progress and page settings are set before the
 * screen is shown, because it reads them then.
 */
#include "game/Shared/UI/LevelSelectionScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "tests/game/Shared/CampaignFixture.h"

#include "engine/data/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Core/EventSystem/IGameEventListener.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/RizevOdererButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using campaign_tests::CampaignWorld;
using RizevOderer::Gameplay::LevelSelectionScreen;
using RizevOderer::Runner::LevelSelectButton;
using RizevOderer::Runner::RizevOdererButton;

namespace {

/// Counts the raises of an event it listens to.
struct Raises : RizevOderer::Core::IGameEventListener {
    // Held by reference and used again in the destructor, so the event must outlive the counter.
    // The tests declare the counter after the world, which means it is destroyed and unregistered
    // first.
    RizevOderer::Core::AbstractGameEvent& event;
    int count = 0;
    explicit Raises(RizevOderer::Core::AbstractGameEvent& e) : event(e) { event.AddListener(this); }
    ~Raises() override { event.RemoveListener(this); }
    void OnEventRaised() override { ++count; }
};

/// The campaign's boot scene with the level-selection screen among its views: a level button template in
/// the world's content folder, quick play, back, and a click sound.
struct LevelSelectWorld : CampaignWorld {
    LevelSelectionScreen* screen = nullptr;
    RizevOdererButton* quickPlay = nullptr;
    RizevOdererButton* back = nullptr;

    // Everything is wired before any test calls Boot. The screen and the menu are switched off
    // before their components are added, so neither runs with half its fields set.
    LevelSelectWorld() {
        // The template has to be on disk before LoadTemplate asks for it further down. Its
        // "LevelButton/Label" path refers to the child declared in the same text, whose text the
        // tests read as the level number.
        Write("templates/LevelButton.json", R"({
            "name": "LevelButton", "rectTransform": {},
            "components": [ {"type": "Image"}, {"type": "Button"},
                            {"type": "LevelSelectButton", "m_Button": "LevelButton", "m_Text": "LevelButton/Label"} ],
            "children": [ {"name": "Label", "rectTransform": {}, "components": [ {"type": "Text"} ]} ]
        })");
        // 2205 samples at 22050 per second make a tenth of a second of silence; the name "click"
        // is what Clicks() counts by.
        audio->m_Sounds.push_back({RizevOderer::Runner::SoundID::ButtonSound,
                                   engine::AudioClip::Create("click", 22050, 1, std::vector<std::int16_t>(2205, 0))});
        engine::GameObject* view = Rect("LevelSelect", viewRoot);
        view->SetActive(false);
        screen = view->AddComponent<LevelSelectionScreen>();
        screen->m_LevelButtonPrefab = engine::AssetRegistry::Current()->LoadTemplate("templates/LevelButton.json");
        screen->m_LevelButtonsRoot = Rect("Grid", view)->GetComponent<engine::RectTransform>();
        quickPlay = FlowButton("QuickPlay", view);
        back = FlowButton("Back", view);
        screen->m_QuickPlayButton = quickPlay;
        screen->m_BackButton = back;
        // The same event object that the menu's start button raises, so one counter or one Press
        // on it covers both screens.
        screen->m_NextLevelEvent = continueEvent;
        screen->m_BackEvent = backEvent;
        // The main menu, so that leaving level select hides it.
        engine::GameObject* menuObject = Rect("MainMenu", viewRoot);
        menuObject->SetActive(false);
        auto* menu = menuObject->AddComponent<RizevOderer::Runner::MainMenu>();
        menu->m_StartButton = FlowButton("Start", menuObject);
        menu->m_SettingsButton = FlowButton("Settings", menuObject);
        menu->m_ShopButton = FlowButton("Shop", menuObject);
        menu->m_RaceButton = FlowButton("Race", menuObject);
        menu->m_StartButtonEvent = continueEvent;
    }
    engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Make(name);
        go->UseTransform<engine::RectTransform>().SetParent(&parent->transform(), false);
        return go;
    }
    // The widget is added first, then the object is switched off so that the flow button gets its
    // m_Button before it is enabled. The object is switched on at the end, though under a
    // switched-off parent it only becomes active along with that parent.
    RizevOdererButton* FlowButton(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Rect(name, parent);
        auto* widget = go->AddComponent<engine::Button>();
        go->SetActive(false);
        auto* button = go->AddComponent<RizevOdererButton>();
        button->m_Button = widget;
        go->SetActive(true);
        return button;
    }
    /// Boots with `levels` scene levels and stands on level select with the screen shown and its buttons made.
    bool ToLevelSelect(int levels) {
        Boot(levels);
        // Short-circuits: if the menu is never reached, the event is not pressed, and the caller's
        // ASSERT_TRUE stops the test.
        if (!RunUntil("MainMenu") || !Press(*continueEvent, "LevelSelect")) return false;
        // The screen's first update, after its first showing, makes the buttons.
        RunFrames(1);
        return true;
    }
    // Collects the buttons afresh as raw pointers, in level order with index 0 for the level
    // labelled 1, and including those on hidden pages. It reads through the screen, so it must not
    // be called once the screen is destroyed.
    std::vector<LevelSelectButton*> Buttons() const {
        std::vector<LevelSelectButton*> out;
        for (auto& b : screen->Buttons())
            out.push_back(b.Get());
        return out;
    }
    // Invokes the widget's click event directly, with no pointer input or hit testing involved.
    static void Click(RizevOdererButton* button) { button->m_Button->onClick.Invoke(); }
    /// Past the audio manager's interval since the last sound, so that the next click sounds.
    void Quiet() { RunFrames(10); }
    // A running total for the world, so a test compares the values before and after a click.
    int Clicks() const { return audioSystem->playCount("click"); }
};

// Progress is the index of the furthest open level, so 2 opens indices 0 to 2, and quick play
// starts "L2". A stored 9 goes beyond a list of five and is held to the last index, 4.
TEST(LevelSelectionScreen, StoredProgressOpensTheLevelsUpToItAndQuickPlayStartsTheFurthest) {
    struct Case {
        int stored;
        std::vector<bool> open;
        int quickPlay;
    };
    // Progress 2 of five; none stored; progress stored with a longer list opens all five and no more.
    const Case cases[] = {{2, {true, true, true, false, false}, 2},
                          {0, {true, false, false, false, false}, 0},
                          {9, {true, true, true, true, true}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LevelSelectWorld w;
        w.save->SetLevelProgress(c.stored);
        ASSERT_TRUE(w.ToLevelSelect(5));
        ASSERT_TRUE(w.screen->gameObject().activeSelf());
        std::vector<LevelSelectButton*> buttons = w.Buttons();
        ASSERT_EQ(buttons.size(), 5u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->m_Text->text(), std::to_string(i + 1));
            EXPECT_EQ(buttons[i]->m_Button->interactable(), c.open[i]) << "level " << i + 1;
            EXPECT_EQ(&buttons[i]->transform().parent()->gameObject(), &w.screen->m_LevelButtonsRoot->gameObject());
        }
        // Listens only from here on, since reaching level select has already raised this same
        // event once.
        Raises next(*w.continueEvent);
        w.Click(w.quickPlay);
        EXPECT_EQ(next.count, 1);
        ASSERT_TRUE(w.RunUntil("Gameplay " + std::to_string(c.quickPlay)));
        // The exact list shows that no other level scene was loaded on the way.
        EXPECT_EQ(w.Loaded(), (std::vector<std::string>{"Boot", "L" + std::to_string(c.quickPlay)}));
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

TEST(LevelSelectionScreen, ALevelButtonPointsTheFlowAtItsLevelThenRaisesOnceWithOneClick) {
    LevelSelectWorld w;
    w.save->SetLevelProgress(4);
    ASSERT_TRUE(w.ToLevelSelect(5));
    // The level that was the starting level before the click is 0; the button labelled 4 picks index 3.
    Raises next(*w.continueEvent);
    // Without this wait, a sound played just before could keep the click silent and the count
    // below would miss it.
    w.Quiet();
    const int clicksBefore = w.Clicks();
    w.Click(w.Buttons()[3]);
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(w.Clicks(), clicksBefore + 1) << "one click sound";
    ASSERT_TRUE(w.RunUntil("Gameplay 3"));
    EXPECT_EQ(w.Loaded(), (std::vector<std::string>{"Boot", "L3"}));
}

// Covers a full round trip: shown, hidden, shown again. Buttons must be made only on the first
// showing, while locks are worked out on every showing and listeners are added on showing and
// removed on hiding.
TEST(LevelSelectionScreen, ShownAgainItRefreshesTheLocksKeepsItsButtonsAndListensOnce) {
    LevelSelectWorld w;
    ASSERT_TRUE(w.ToLevelSelect(3));
    // Nothing is stored yet, so only the first level is open.
    EXPECT_EQ(w.Buttons()[1]->m_Button->interactable(), false);
    // Back to the main menu, progress moves on meanwhile, and level select again.
    Raises back(*w.backEvent);
    w.Click(w.back);
    EXPECT_EQ(back.count, 1);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    EXPECT_FALSE(w.screen->gameObject().activeSelf());
    // A listener left behind here would add up with the one from the next showing, and a single
    // click would then be handled twice.
    EXPECT_EQ(w.quickPlay->ListenerCount(), 0u);
    w.save->SetLevelProgress(1);
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    ASSERT_EQ(w.Buttons().size(), 3u) << "made once";
    // Progress 1 opens index 1 but not index 2, although both buttons were made while the progress
    // was 0.
    EXPECT_EQ(w.Buttons()[1]->m_Button->interactable(), true);
    EXPECT_EQ(w.Buttons()[2]->m_Button->interactable(), false);
    EXPECT_EQ(w.quickPlay->ListenerCount(), 1u);
    EXPECT_EQ(w.back->ListenerCount(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(LevelSelectionScreen, AButtonNeverGivenALevelIsAnErrorLineAndMovesNothing) {
    LevelSelectWorld w;
    ASSERT_TRUE(w.ToLevelSelect(2));
    Raises next(*w.continueEvent);
    // Calls the handler directly with -1, the index this test uses for a button without a level.
    w.screen->OnClick(-1);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "Button is not initialized");
    EXPECT_EQ(next.count, 0);
    // Gives a wrongly started transition a few frames to show itself before the state is checked.
    w.RunFrames(3);
    EXPECT_EQ(w.State(), "LevelSelect");
}

TEST(LevelSelectionScreen, WithoutLevelsThereAreNoButtonsAndQuickPlaySaysSo) {
    LevelSelectWorld w;
    w.Boot(0);
    // Drops whatever booting without levels has logged, so that the count of one below starts from
    // an empty log.
    engine::Log::Clear();
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    w.RunFrames(1);
    EXPECT_TRUE(w.Buttons().empty());
    Raises next(*w.continueEvent);
    w.Click(w.quickPlay);
    EXPECT_EQ(next.count, 0);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    // Matches only part of the message, so the wording around it may change.
    EXPECT_NE(engine::Log::Errors()[0].find("there is no level to play"), std::string::npos);
    // Back still leads out.
    w.Click(w.back);
    EXPECT_TRUE(w.RunUntil("MainMenu"));
}

/// The buttons of `w` switched on, by their labels.
std::vector<std::string> Shown(LevelSelectWorld& w) {
    // Keeps the order of the levels. It looks at each button's own switch, which is what paging
    // changes, not at whether the screen above it is active.
    std::vector<std::string> out;
    for (LevelSelectButton* b : w.Buttons())
        if (b->gameObject().activeSelf()) out.push_back(b->m_Text->text());
    return out;
}

// Ten levels at four a page give three pages, holding 4, 4 and 2. Progress 5 is index 5, and 5 / 4
// = 1, the second page, which the label shows as "2 / 3".
TEST(LevelSelectionScreen, PagesShowSoManyLevelsOpenOnTheFurthestOpenLevelAndTurnBothWays) {
    LevelSelectWorld w;
    // Page size, page buttons and label are all set before the screen is first shown, when it
    // makes its buttons and picks its page.
    w.screen->m_ButtonsPerPage = 4;
    RizevOdererButton* previous = w.FlowButton("PreviousPage", &w.screen->gameObject());
    RizevOdererButton* next = w.FlowButton("NextPage", &w.screen->gameObject());
    w.screen->m_PreviousPageButton = previous;
    w.screen->m_NextPageButton = next;
    w.screen->m_PageText = w.Rect("PageLabel", &w.screen->gameObject())->AddComponent<engine::Text>();
    // Ten levels, progress 5: level 6 is the next to play, on the second page of four.
    w.save->SetLevelProgress(5);
    ASSERT_TRUE(w.ToLevelSelect(10));
    ASSERT_EQ(w.Buttons().size(), 10u);
    EXPECT_EQ(w.screen->PageCount(), 3);
    EXPECT_EQ(Shown(w), (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(w.screen->m_PageText->text(), "2 / 3");
    EXPECT_TRUE(previous->gameObject().activeSelf());
    EXPECT_TRUE(next->gameObject().activeSelf());
    w.Click(next);
    EXPECT_EQ(Shown(w), (std::vector<std::string>{"9", "10"}));
    EXPECT_EQ(w.screen->m_PageText->text(), "3 / 3");
    EXPECT_FALSE(next->gameObject().activeSelf()) << "no page after the last";
    // Two steps back from the third page reach the first; the button must still work on the second
    // page, where neither direction is switched off.
    w.Click(previous);
    w.Click(previous);
    EXPECT_EQ(Shown(w), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_FALSE(previous->gameObject().activeSelf()) << "no page before the first";
    EXPECT_TRUE(next->gameObject().activeSelf());
    // A level on the page shown starts as before.
    Raises started(*w.continueEvent);
    // The index runs over all levels, not over the page shown. On the first page the two agree, so
    // 2 is the button labelled 3 and leads to "Gameplay 2".
    w.Click(w.Buttons()[2]);
    EXPECT_EQ(started.count, 1);
    ASSERT_TRUE(w.RunUntil("Gameplay 2"));
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

// Seven levels at three a page also give three pages, the last holding only level 7. Without
// progress the screen opens on page 0; with progress 6 it opens on 6 / 3 = 2. No page label is set
// here, so paging has to work without one.
TEST(LevelSelectionScreen, ShownAgainItOpensOnThePageOfTheFurthestOpenLevelAndPagesListenOnce) {
    LevelSelectWorld w;
    w.screen->m_ButtonsPerPage = 3;
    RizevOdererButton* previous = w.FlowButton("PreviousPage", &w.screen->gameObject());
    RizevOdererButton* next = w.FlowButton("NextPage", &w.screen->gameObject());
    w.screen->m_PreviousPageButton = previous;
    w.screen->m_NextPageButton = next;
    ASSERT_TRUE(w.ToLevelSelect(7));
    EXPECT_EQ(w.screen->Page(), 0);
    EXPECT_FALSE(previous->gameObject().activeSelf());
    w.Click(w.back);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    // Page buttons follow the same rule as quick play and back: no listeners while the screen is
    // hidden, one after each showing.
    EXPECT_EQ(next->ListenerCount(), 0u);
    w.save->SetLevelProgress(6);
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    EXPECT_EQ(w.screen->Page(), 2);
    EXPECT_EQ(Shown(w), (std::vector<std::string>{"7"}));
    EXPECT_FALSE(next->gameObject().activeSelf()) << "switched off on the last page";
    EXPECT_EQ(next->ListenerCount(), 1u);
    EXPECT_EQ(previous->ListenerCount(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(LevelSelectionScreen, ButtonsOutsideTheScreenOutliveItWithoutCallingIt) {
    LevelSelectWorld w;
    // The grid outside the screen's own tree.
    w.screen->m_LevelButtonsRoot = w.Rect("OutsideGrid", w.viewRoot)->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(w.ToLevelSelect(2));
    // Taken before the screen is destroyed, because Buttons() goes through it.
    LevelSelectButton* first = w.Buttons()[0];
    Raises next(*w.continueEvent);
    // Takes effect at once, so the click that follows finds the screen already gone while the
    // button lives on in the outside grid.
    engine::Object::DestroyImmediate(&w.screen->gameObject());
    w.Click(first);
    EXPECT_EQ(next.count, 0);
    // Reading the label shows that the button itself is still intact after the click.
    EXPECT_EQ(first->m_Text->text(), "1");
}

} // namespace
