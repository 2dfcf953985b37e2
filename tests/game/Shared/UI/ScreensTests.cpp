/*
 * Builds the game's screens in a simulated world and checks them by tapping, moving controls and
 * reading labels, events, sounds and stored values. WithTwo and WithOne wire one screen for the
 * button table, while MenuWorld and DisplayWorld extend ScreensWorld with several wired views.
 * Tests that need a visible view run a first frame, after which the manager has hidden it, and
 * then call Show. Settings go from the store through the audio and quality managers to the
 * controls, so the store is filled before the managers are made.
 */
#include "game/Shared/UI/GameoverScreen.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "game/Shared/UI/PauseMenu.h"
#include "game/Shared/UI/SettingsMenu.h"
#include "game/Shared/UI/ShopView.h"
#include "tests/game/Shared/ScreensFixture.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Core/Utils/PlayerPrefsUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RizevOderer::Runner;
using RizevOderer::Core::View;
using RizevOderer::Gameplay::Hud;
using screens_tests::RaiseCounter;
using screens_tests::ScreensWorld;

namespace {

// Buttons of the event-raising screens, in their places on screen.
constexpr float k_First = 100, k_Second = 300;

/// One button of a screen that raises one event.
struct EventButton {
    const char* name;
    /// Builds the screen with its buttons and events wired, and returns the view and the button to tap.
    std::function<View*(ScreensWorld&, RaiseCounter&, RizevOdererButton*&)> build;
};

// Builds a view V with two buttons and two events, given as pointers to members so that one helper
// serves different screens with such a pair. The flag second picks which button is handed back for
// tapping and which event is the counted one.
template <class V>
V* WithTwo(ScreensWorld& w, RaiseCounter& counted, RizevOdererButton*& tapped, bool second,
           engine::Ref<RizevOdererButton> V::*firstButton, engine::Ref<RizevOdererButton> V::*secondButton,
           std::shared_ptr<RizevOderer::Core::AbstractGameEvent> V::*firstEvent,
           std::shared_ptr<RizevOderer::Core::AbstractGameEvent> V::*secondEvent) {
    V* view = w.AddView<V>("Screen");
    auto* a = w.Button("A", &view->gameObject(), k_First, 0);
    auto* b = w.Button("B", &view->gameObject(), k_Second, 0);
    view->*firstButton = a;
    view->*secondButton = b;
    // The other button gets an event of its own that nobody counts, so a screen that mixes up its
    // two events leaves the count at 0 instead of passing.
    auto other = std::make_shared<RizevOderer::Core::GameEvent>();
    view->*firstEvent = second ? other : counted.event;
    view->*secondEvent = second ? counted.event : other;
    tapped = second ? b : a;
    return view;
}

template <class V>
V* WithOne(ScreensWorld& w, RaiseCounter& counted, RizevOdererButton*& tapped,
           engine::Ref<RizevOdererButton> V::*button, std::shared_ptr<RizevOderer::Core::AbstractGameEvent> V::*event) {
    V* view = w.AddView<V>("Screen");
    tapped = w.Button("A", &view->gameObject(), k_First, 0);
    view->*button = tapped;
    view->*event = counted.event;
    return view;
}

const EventButton k_EventButtons[] = {
    {"PauseMenu continue",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         return WithTwo<PauseMenu>(w, c, t, false, &PauseMenu::m_ContinueButton, &PauseMenu::m_QuitButton,
                                   &PauseMenu::m_ContinueEvent, &PauseMenu::m_QuitEvent);
     }},
    {"PauseMenu quit",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         return WithTwo<PauseMenu>(w, c, t, true, &PauseMenu::m_ContinueButton, &PauseMenu::m_QuitButton,
                                   &PauseMenu::m_ContinueEvent, &PauseMenu::m_QuitEvent);
     }},
    {"GameoverScreen play again",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         return WithTwo<GameoverScreen>(w, c, t, false, &GameoverScreen::m_PlayAgainButton,
                                        &GameoverScreen::m_GoToMainMenuButton, &GameoverScreen::m_PlayAgainEvent,
                                        &GameoverScreen::m_GoToMainMenuEvent);
     }},
    {"GameoverScreen main menu",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         return WithTwo<GameoverScreen>(w, c, t, true, &GameoverScreen::m_PlayAgainButton,
                                        &GameoverScreen::m_GoToMainMenuButton, &GameoverScreen::m_PlayAgainEvent,
                                        &GameoverScreen::m_GoToMainMenuEvent);
     }},
    {"LevelCompleteScreen next",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         return WithOne<LevelCompleteScreen>(w, c, t, &LevelCompleteScreen::m_NextButton,
                                             &LevelCompleteScreen::m_NextLevelEvent);
     }},
    {"Hud pause", [](ScreensWorld& w, RaiseCounter& c,
                     RizevOdererButton*& t) { return WithOne<Hud>(w, c, t, &Hud::m_PauseButton, &Hud::m_PauseEvent); }},
    {"MainMenu start",
     [](ScreensWorld& w, RaiseCounter& c, RizevOdererButton*& t) {
         auto* view = WithOne<MainMenu>(w, c, t, &MainMenu::m_StartButton, &MainMenu::m_StartButtonEvent);
         // The test also demands an empty error log, so the menu's other buttons are set as well,
         // each at its own place along the row.
         view->m_SettingsButton = w.Button("Settings", &view->gameObject(), k_Second, 0);
         view->m_ShopButton = w.Button("Shop", &view->gameObject(), 500, 0);
         view->m_RaceButton = w.Button("Race", &view->gameObject(), 700, 0);
         return view;
     }},
};

TEST(ScreenButtons, EachRaisesItsEventOnceWhileShownAndNothingWhileHidden) {
    for (const EventButton& c : k_EventButtons) {
        SCOPED_TRACE(c.name);
        ScreensWorld w;
        w.MakeAudio();
        RaiseCounter counted;
        RizevOdererButton* tapped = nullptr;
        View* view = c.build(w, counted, tapped);
        w.RunFrames(1);
        EXPECT_FALSE(view->gameObject().activeSelf()) << "the manager hid it";
        w.Tap(tapped);
        EXPECT_EQ(counted.raises, 0) << "hidden";
        EXPECT_EQ(tapped->ListenerCount(), 0u);
        // Shown and hidden twice, then shown: one handler, one raise per click.
        for (int i = 0; i < 2; ++i) {
            // A screen that added its handler on every Show without removing it on Hide would have
            // three after the last Show below, and one click would raise three events.
            w.manager->Show(view, false);
            view->Hide();
        }
        EXPECT_EQ(tapped->ListenerCount(), 0u) << "each hiding removes what the showing added";
        w.manager->Show(view, false);
        EXPECT_EQ(tapped->ListenerCount(), 1u);
        w.LetSoundsPlay();
        w.Tap(tapped);
        EXPECT_EQ(counted.raises, 1);
        EXPECT_EQ(w.Plays("click"), 1) << "one click sound";
        EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
    }
}

// Covers a button reference that is missing on Show and an event that is missing on a click. Each
// gives one error line naming the view type, the object and the field, and the quit button goes on
// working next to the missing one.
TEST(ScreenButtons, AMissingButtonOrEventIsAnErrorLineAndTheRestOfTheScreenWorks) {
    ScreensWorld w;
    w.MakeAudio();
    RaiseCounter counted;
    auto* pause = w.AddView<PauseMenu>("Pause");
    pause->m_QuitButton = w.Button("Quit", &pause->gameObject(), k_Second, 0);
    pause->m_QuitEvent = counted.event;
    // The continue button is set for the first frame and its reference cleared just before Show,
    // so the view is shown with the reference missing while the button object itself still exists.
    auto* continueButton = w.Button("Continue", &pause->gameObject(), k_First, 0);
    pause->m_ContinueButton = continueButton;
    w.RunFrames(1);
    pause->m_ContinueButton.Reset();
    w.manager->Show(pause, false);
    // m_ContinueEvent was never set either, yet one line is expected: a missing event is reported
    // on the click, not on showing.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("PauseMenu on 'Pause': m_ContinueButton is not set"), std::string::npos);
    w.Tap(k_Second + 50, 50);
    EXPECT_EQ(counted.raises, 1);
    // Wired to no event, a click says so.
    pause->m_QuitEvent.reset();
    w.Tap(k_Second + 50, 50);
    ASSERT_EQ(engine::Log::Errors().size(), 2u) << ::testing::PrintToString(engine::Log::Errors());
    EXPECT_NE(engine::Log::Errors()[1].find("PauseMenu on 'Pause': m_QuitEvent is not set"), std::string::npos);
    pause->Hide();
}

/// The main menu with its settings and shop overlays, each with a back button.
struct MenuWorld : ScreensWorld {
    RaiseCounter start;
    // The views are created by member initializers, which run in this order after the ScreensWorld
    // base is built and before the constructor body wires them.
    MainMenu* menu = AddView<MainMenu>("MainMenu");
    SettingsMenu* settings = AddView<SettingsMenu>("Settings");
    ShopView* shop = AddView<ShopView>("Shop");
    MenuWorld() {
        menu->m_StartButton = Button("Start", &menu->gameObject(), 100, 0);
        menu->m_SettingsButton = Button("SettingsButton", &menu->gameObject(), 300, 0);
        menu->m_ShopButton = Button("ShopButton", &menu->gameObject(), 500, 0);
        menu->m_StartButtonEvent = start.event;
        // The back buttons sit at y 1000, away from the menu's row at y 0, so the tap at (150,
        // 1050) is aimed at them and not at a menu button.
        settings->m_Button = Button("Back", &settings->gameObject(), 100, 1000);
        GameObject* card = &settings->gameObject();
        settings->m_EnableMusicToggle = Control<engine::Toggle>("Music", card);
        settings->m_EnableSfxToggle = Control<engine::Toggle>("Sfx", card);
        settings->m_AudioVolumeSlider = Control<engine::Slider>("Volume", card);
        settings->m_QualitySlider = Control<engine::Slider>("Quality", card);
        // The settings test stores quality 4 and moves the slider to 5, so the range has to reach
        // 5.
        settings->m_QualitySlider->SetMaxValue(5);
        shop->m_Button = Button("Back", &shop->gameObject(), 100, 1000);
    }
    using GameObject = engine::GameObject;
    // Adds a child with an image and then the control W, and returns the control. No position is
    // given; the tests change these controls through their setters rather than by taps.
    template <class W> W* Control(const std::string& name, GameObject* parent) {
        GameObject* go = Rect(name, parent);
        go->AddComponent<engine::Image>();
        return go->AddComponent<W>();
    }
    View* Current() const { return manager->CurrentView(); }
};

// Opens each overlay from the menu by its button, goes back by the overlay's own button, and then
// taps start to prove that the menu's handlers work again after being hidden and shown.
TEST(MainMenuOverlays, SettingsAndShopOpenOverTheMenuAndTheirBackButtonsReturnToIt) {
    struct Overlay {
        const char* name;
        float buttonX;
        // A function rather than a pointer, because the world that holds the view is built anew
        // for each overlay.
        std::function<View*(MenuWorld&)> view;
    };
    const Overlay overlays[] = {{"settings", 300, [](MenuWorld& w) -> View* { return w.settings; }},
                                {"shop", 500, [](MenuWorld& w) -> View* { return w.shop; }}};
    for (const Overlay& o : overlays) {
        SCOPED_TRACE(o.name);
        MenuWorld w;
        w.MakeAudio();
        w.MakeQuality();
        w.RunFrames(1);
        w.manager->Show(w.menu, true);
        w.LetSoundsPlay();
        w.Tap(o.buttonX + 50, 50);
        EXPECT_EQ(w.Current(), o.view(w));
        EXPECT_FALSE(w.menu->gameObject().activeSelf());
        EXPECT_EQ(w.Plays("click"), 1) << "the menu's own click and the button's in one frame: one sound";
        w.LetSoundsPlay();
        w.Tap(150, 1050);
        EXPECT_EQ(w.Current(), w.menu);
        // Opening an overlay and going back must leave no entry behind, or each round trip would
        // lengthen the history.
        EXPECT_TRUE(w.manager->History().empty());
        EXPECT_EQ(w.Plays("click"), 2);
        EXPECT_EQ(w.start.raises, 0);
        // Start raises the start event and plays one click.
        w.LetSoundsPlay();
        w.Tap(150, 50);
        EXPECT_EQ(w.start.raises, 1);
        EXPECT_EQ(w.Plays("click"), 3);
    }
}

// Follows the settings from the store into the controls and from the controls into the managers,
// and checks that the store keeps its old values while the managers live.
TEST(SettingsMenu, ShowingItFillsTheControlsAndWritesNothingAndEachChangeAppliesAtOnce) {
    MenuWorld w;
    w.MakeSave();
    // Stored: music off, effects on, volume 0.6, quality 4.
    RizevOderer::Core::AudioSettings stored;
    stored.EnableMusic = false;
    stored.MasterVolume = 0.6f;
    // Both entries are written before MakeAudio and MakeQuality, so the managers find them when
    // they load.
    RizevOderer::Core::PlayerPrefsUtils::Write("AudioSettings", stored);
    const std::string storedText = w.store->GetString("AudioSettings").value_or("");
    // value_or gives an empty text for a missing key, so without this check the later comparisons
    // could pass with nothing stored at all.
    ASSERT_FALSE(storedText.empty());
    w.store->SetInt("QualityLevel", 4);
    AudioManager* audio = w.MakeAudio();
    QualityManager* quality = w.MakeQuality();
    int changes = 0;
    // The test's own listeners are added before the first Show, so a control that notifies while
    // it is being filled is counted. They stay attached to the end.
    for (engine::PersistentEvent* e :
         {&w.settings->m_EnableMusicToggle->onValueChanged, &w.settings->m_EnableSfxToggle->onValueChanged,
          &w.settings->m_AudioVolumeSlider->onValueChanged, &w.settings->m_QualitySlider->onValueChanged})
        e->AddListener([&] { ++changes; });
    w.RunFrames(1);
    ASSERT_FALSE(audio->EnableMusic());
    w.manager->Show(w.settings, true);
    EXPECT_FALSE(w.settings->m_EnableMusicToggle->isOn());
    EXPECT_TRUE(w.settings->m_EnableSfxToggle->isOn());
    EXPECT_FLOAT_EQ(w.settings->m_AudioVolumeSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(w.settings->m_QualitySlider->value(), 4.0f);
    EXPECT_EQ(changes, 0) << "filling the controls notifies nobody";
    EXPECT_FALSE(audio->EnableMusic());
    EXPECT_TRUE(audio->m_MusicSource->mute());
    EXPECT_EQ(w.store->GetString("AudioSettings").value_or(""), storedText) << "nothing written";

    // Switching music on unmutes the music source at once; the store changes only when the manager goes.
    w.settings->m_EnableMusicToggle->SetIsOn(true);
    EXPECT_TRUE(audio->EnableMusic());
    EXPECT_FALSE(audio->m_MusicSource->mute());
    EXPECT_EQ(w.store->GetString("AudioSettings").value_or(""), storedText);
    w.settings->m_EnableSfxToggle->SetIsOn(false);
    EXPECT_FALSE(audio->EnableSfx());
    EXPECT_TRUE(audio->m_EffectSource->mute());
    w.settings->m_AudioVolumeSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.4f);

    // The quality slider's value is truncated toward zero.
    struct Move {
        float value;
        int level;
    };
    // Rounding would turn 1.9 into 2 and 3.7 into 4, so those two rows tell truncation from it.
    // The last row leaves the level at 5, which the check after hiding relies on.
    for (Move m : {Move{1.9f, 1}, Move{3.7f, 3}, Move{0.2f, 0}, Move{5.0f, 5}}) {
        w.settings->m_QualitySlider->SetValue(m.value);
        EXPECT_EQ(quality->QualityLevel(), m.level) << m.value;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), m.level) << m.value;
    }
    EXPECT_EQ(w.store->GetInt("QualityLevel").value_or(-1), 4) << "stored only when the manager goes";

    // Hidden, the controls no longer reach the settings.
    w.settings->Hide();
    // The toggle and the slider can still change while hidden; only the screen's handlers are
    // gone, so music stays on and the level stays 5.
    w.settings->m_EnableMusicToggle->SetIsOn(false);
    w.settings->m_QualitySlider->SetValue(2.0f);
    EXPECT_TRUE(audio->EnableMusic());
    EXPECT_EQ(quality->QualityLevel(), 5);
    // Shown twice more: one handler each, so one change still applies once.
    w.manager->Show(w.settings, false);
    w.settings->Hide();
    w.manager->Show(w.settings, false);
    // A handler left over from an earlier showing would push these counts past 2.
    EXPECT_EQ(w.settings->m_EnableMusicToggle->onValueChanged.listenerCount(), 2u) << "the test's and the screen's";
    EXPECT_EQ(w.settings->m_QualitySlider->onValueChanged.listenerCount(), 2u);
    EXPECT_EQ(w.settings->m_Button->ListenerCount(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// Checks that the shop shows the stored gold and XP. XP is kept as a float and displayed without
// its fraction, cut off rather than rounded: 1120.75 gives 1120, not 1121.
TEST(ShopView, ShowsTheBankedGoldAndXp) {
    MenuWorld w;
    w.MakeSave();
    w.store->SetInt("Currency", 130);
    w.store->SetFloat("Xp", 1120.75f);
    w.shop->m_GoldText = w.Rect("Gold", &w.shop->gameObject())->AddComponent<engine::Text>();
    w.shop->m_XpText = w.Rect("Xp", &w.shop->gameObject())->AddComponent<engine::Text>();
    w.RunFrames(1);
    w.manager->Show(w.shop, true);
    EXPECT_EQ(w.shop->m_GoldText->text(), "130");
    EXPECT_EQ(w.shop->m_XpText->text(), "1120");
}

/// A level-complete screen with three star images and the HUD, with their labels and sliders.
struct DisplayWorld : ScreensWorld {
    LevelCompleteScreen* complete = AddView<LevelCompleteScreen>("LevelComplete");
    Hud* hud = AddView<Hud>("Hud");
    DisplayWorld() {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star = Rect("Star" + std::to_string(i), &complete->gameObject());
            complete->m_Stars.emplace_back(star->AddComponent<engine::Image>());
            star->SetActive(false);
        }
        complete->m_GoldText = Rect("Gold", &complete->gameObject())->AddComponent<engine::Text>();
        complete->m_XpSlider = Rect("Xp", &complete->gameObject())->AddComponent<engine::Slider>();
        hud->m_GoldText = Rect("Gold", &hud->gameObject())->AddComponent<engine::Text>();
        hud->m_XpSlider = Rect("Xp", &hud->gameObject())->AddComponent<engine::Slider>();
        for (engine::Slider* s : {complete->XpSlider(), hud->XpSlider()})
            s->SetMaxValue(100000);
    }
    std::vector<bool> Stars() const {
        std::vector<bool> out;
        for (auto& s : complete->m_Stars)
            out.push_back(s->gameObject().activeSelf());
        return out;
    }
};

// One screen runs through all the counts in a row, and each count differs from the one before it.
// That matters because setting the count already shown changes nothing, so a repeated value would
// test no switching.
TEST(LevelCompleteScreen, StarsShownAreTheCountClampedToTheImages) {
    struct Case {
        int count;
        std::vector<bool> shown;
    };
    const Case cases[] = {{2, {true, true, false}}, {5, {true, true, true}},   {-1, {false, false, false}},
                          {3, {true, true, true}},  {1, {true, false, false}}, {0, {false, false, false}}};
    DisplayWorld w;
    w.RunFrames(1);
    for (const Case& c : cases) {
        w.complete->SetStarCount(c.count);
        EXPECT_EQ(w.Stars(), c.shown) << c.count;
        // The count itself is kept unclamped: 5 and -1 are read back as given, and only the number
        // of lit images is limited to 0 to 3.
        EXPECT_EQ(w.complete->StarCount(), c.count);
    }
    // The count shown is not shown again: images changed meanwhile stay as they are.
    w.complete->m_Stars[0]->gameObject().SetActive(true);
    w.complete->SetStarCount(0);
    EXPECT_EQ(w.Stars(), (std::vector<bool>{true, false, false}));
    w.complete->DisplayStars(0);
    EXPECT_EQ(w.Stars(), (std::vector<bool>{false, false, false}));
}

// Runs the same checks on both screens through a table of functions. A widget is overwritten
// behind the display's back, and if that marker survives the next set call, the display has
// skipped the write.
TEST(ValueDisplays, GoldAndXpTouchTheirWidgetsOnlyWhenTheValueChanges) {
    DisplayWorld w;
    w.RunFrames(1);
    struct Display {
        const char* name;
        std::function<void(int)> setGold;
        std::function<void(float)> setXp;
        std::function<int()> gold;
        std::function<float()> xp;
        engine::Text* label;
        engine::Slider* slider;
    };
    const Display displays[] = {
        {"Hud", [&](int v) { w.hud->SetGoldValue(v); }, [&](float v) { w.hud->SetXpValue(v); },
         [&] { return w.hud->GoldValue(); }, [&] { return w.hud->XpValue(); }, w.hud->m_GoldText.Get(),
         w.hud->XpSlider()},
        {"LevelCompleteScreen", [&](int v) { w.complete->SetGoldValue(v); },
         [&](float v) { w.complete->SetXpValue(v); }, [&] { return w.complete->GoldValue(); },
         [&] { return w.complete->XpValue(); }, w.complete->m_GoldText.Get(), w.complete->XpSlider()},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.gold(), 0);
        EXPECT_FLOAT_EQ(d.xp(), 0.0f);
        d.setGold(130);
        EXPECT_EQ(d.label->text(), "130");
        EXPECT_EQ(d.gold(), 130);
        // The shown value is not written again.
        d.label->SetText("untouched");
        d.setGold(130);
        EXPECT_EQ(d.label->text(), "untouched");
        d.setGold(-5);
        EXPECT_EQ(d.label->text(), "-5");

        d.setXp(1000.0f);
        EXPECT_FLOAT_EQ(d.slider->value(), 1000.0f);
        d.slider->SetValueWithoutNotify(7.0f);
        // Within one millionth of the shown value (1000 allows less than 0.001): untouched.
        d.setXp(1000.0009f);
        EXPECT_FLOAT_EQ(d.slider->value(), 7.0f);
        // The kept value stays at 1000, not 1000.0009, so many small steps add up against the last
        // shown value instead of being skipped one by one.
        EXPECT_FLOAT_EQ(d.xp(), 1000.0f);
        d.setXp(1000.002f);
        EXPECT_FLOAT_EQ(d.slider->value(), 1000.002f);
        EXPECT_FLOAT_EQ(d.xp(), 1000.002f);
        // Near zero only a tiny absolute floor counts as equal.
        d.setXp(0.0f);
        d.setXp(1e-30f);
        // EXPECT_FLOAT_EQ compares in float steps rather than by a fixed distance, so it does tell
        // 1e-30 from 0.
        EXPECT_FLOAT_EQ(d.xp(), 1e-30f);
    }
}

} // namespace
