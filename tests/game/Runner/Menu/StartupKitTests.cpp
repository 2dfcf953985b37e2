/*
 * Runs StartupKit frame by frame and checks when the game passes to "MainMenu" and what must have
 * happened by then. The kit waits for its minimum splash time, for stored data and audio, and on a
 * first launch for the how-to card; then it makes one ready call, which FirstLoad answers by
 * opening the menu. Tests therefore read readySent() and the active scene as the two ends of that
 * path, just before and just after a limit. HowToCard's pull and arc formulas are checked without
 * running frames.
 */
#include "tests/game/Runner/Menu/MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Runner/Menu/FirstLoad.h"
#include "game/Runner/Menu/HowToCard.h"
#include "game/Runner/Menu/StartupKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// No receiver is set, so the kit's ready call has to reach the FirstLoad on its own object. The
// minimum is set before the first frame, in time for the kit to use it.
StartupKit* MakeStartScene(testing_support::TestWorld& w, float minimumSeconds = 0.5f) {
    auto* go = w.Make("Startup");
    go->AddComponent<FirstLoad>();
    auto* kit = go->AddComponent<StartupKit>();
    kit->minimumSeconds = minimumSeconds;
    return kit;
}

// Matches a part of any logged error, so a test need not repeat the whole message.
bool LogHas(const std::string& what) {
    for (const auto& e : engine::Log::Errors())
        if (e.find(what) != std::string::npos) return true;
    return false;
}

TEST(StartupKit, HandsOverToTheMenuOnceTheWorkIsDoneAndTheSplashHasShown) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    StartupKit* kit = MakeStartScene(w, 0.5f);
    w.world.SetTimeScale(0.0f); // a stopped game clock does not hold the splash
    // 28 frames make 0.467 s, just short of the 0.5 s minimum; the four below bring it to 0.533 s.
    w.RunFrames(28, 1.0f / 60.0f);
    EXPECT_FALSE(kit->readySent());
    EXPECT_NE(w.ActiveScene(), "MainMenu");
    w.RunFrames(4, 1.0f / 60.0f);
    EXPECT_EQ(w.ActiveScene(), "MainMenu");
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(StartupKit, CallsTheReadyMethodByNameOnTheReceiverOnce) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    auto* receiver = w.Make("Receiver");
    auto* kit = w.Make("Kit")->AddComponent<StartupKit>();
    kit->receiver = receiver;
    // With no minimum, the first frame already makes the ready call, while the receiver still has
    // nothing to answer it.
    kit->minimumSeconds = 0.0f;
    w.RunFrames(1);
    EXPECT_TRUE(kit->readySent());
    EXPECT_TRUE(LogHas("no component of 'Receiver' answers OnVantorixReady")) << "nobody answered";
    engine::Log::Clear();
    // The answering component comes too late. A repeated call would find it and open the menu
    // within the five frames.
    receiver->AddComponent<FirstLoad>();
    w.RunFrames(5);
    EXPECT_NE(w.ActiveScene(), "MainMenu") << "the call is made once only";
}

TEST(StartupKit, AppliesTheStoredSoundSwitchesBeforeHandingOver) {
    struct Case {
        int music, sound;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{1, 1}}) {
        menu_tests::MenuWorld w(menu_tests::StubContent());
        engine::PlayerPrefs::SetInt("Music", c.music);
        engine::PlayerPrefs::SetInt("Sound", c.sound);
        // Start from the opposite, so only the kit can bring them where they belong.
        w.audio->SetMusicMuted(c.music == 1);
        w.audio->SetEffectsMuted(c.sound == 1);
        MakeStartScene(w, 0.0f);
        w.RunFrames(1);
        EXPECT_EQ(w.audio->musicMuted(), c.music == 0) << c.music << c.sound;
        EXPECT_EQ(w.audio->effectsMuted(), c.sound == 0) << c.music << c.sound;
    }
}

TEST(StartupKit, WithoutStoredDataOrAudioItReportsAndHandsOverAfterTheTimeout) {
    // A plain TestWorld, not a MenuWorld, because the preference store and the audio system must
    // be absent. Assets and scenes are still added, so that the menu scene can load after the
    // timeout.
    testing_support::TestWorld w;
    app::RegisterAllTypes();
    w.world.AddSystem<engine::AssetRegistry>(menu_tests::StubContent());
    w.world.AddSystem<engine::SceneManager>();
    StartupKit* kit = MakeStartScene(w, 0.0f);
    kit->timeoutSeconds = 1.0f;
    // 30 frames make 0.5 s: past the minimum of 0 but inside the timeout of 1 s. The 40 below
    // reach about 1.17 s.
    w.RunFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(kit->readySent()) << "it waits for the start-up work first";
    w.RunFrames(40, 1.0f / 60.0f);
    EXPECT_TRUE(LogHas("StartupKit on 'Startup': stored data or audio not up"));
    EXPECT_EQ(w.world.activeScene()->name(), "MainMenu");
}

/// The start scene with an inactive how-to card of `seconds`, as the start-up scene has it, and the
/// splash's "Loading..." line that the card hides.
HowToCard* AddHowTo(testing_support::TestWorld& w, StartupKit& kit, float seconds = 8.0f) {
    auto* go = w.Make("HowTo");
    // Switched off before the card is added, so the card is not active until the kit shows it.
    go->SetActive(false);
    auto* card = go->AddComponent<HowToCard>();
    card->seconds = seconds;
    card->hideWhilePlaying.emplace_back(w.Make("Loading"));
    kit.howTo = card;
    return card;
}

TEST(StartupKit, AFirstLaunchThatIsNeverTappedShowsTheHowToCardForEightSecondsAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        menu_tests::MenuWorld w(menu_tests::StubContent());
        StartupKit* kit = MakeStartScene(w, 0.75f);
        HowToCard* card = AddHowTo(w, *kit);
        engine::Ref<engine::GameObject> loading = card->hideWhilePlaying[0];
        // 7.9 s is 237, 474 or 948 frames at the three rates; rounding avoids losing a frame to an
        // inexact product. The 0.2 s below takes the total to 8.1 s. The 0.75 s splash must run
        // alongside the card: added to it, the handover would come only at 8.75 s.
        w.RunFrames(static_cast<int>(std::lround(7.9f * fps)), 1.0f / fps);
        EXPECT_TRUE(card->gameObject().activeSelf()) << fps;
        EXPECT_FALSE(loading->activeSelf()) << fps << " nothing is drawn over the card";
        EXPECT_FALSE(kit->readySent()) << fps << " still teaching at 7.9 s";
        EXPECT_FALSE(card->tapped());
        w.RunFrames(static_cast<int>(std::lround(0.2f * fps)), 1.0f / fps);
        EXPECT_EQ(w.ActiveScene(), "MainMenu") << fps << " handed over by 8.1 s";
    }
}

TEST(StartupKit, ATapEndsTheHowToCardAndALaterLaunchNeverShowsIt) {
    {
        menu_tests::MenuWorld w(menu_tests::StubContent());
        StartupKit* kit = MakeStartScene(w, 0.75f);
        HowToCard* card = AddHowTo(w, *kit);
        // 60 frames make 1 s: past the 0.75 s splash, well before the card's own 8 s are up.
        w.RunFrames(60, 1.0f / 60.0f);
        engine::PointerEventData press;
        card->OnPointerDown(press);
        EXPECT_TRUE(card->tapped());
        // The tap is only noted here; the scene changes in the frames that follow.
        EXPECT_NE(w.ActiveScene(), "MainMenu");
        w.RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(w.ActiveScene(), "MainMenu") << "a tap at 1 s hands over at once";
    }
    {
        menu_tests::MenuWorld w(menu_tests::StubContent());
        // A stored level is what marks this as a later launch, so the card stays inactive.
        engine::PlayerPrefs::SetInt("Level", 120);
        StartupKit* kit = MakeStartScene(w, 0.75f);
        engine::Ref<HowToCard> card = AddHowTo(w, *kit);
        // 44 frames make 0.733 s, just before the minimum; three more make 0.783 s.
        w.RunFrames(44, 1.0f / 60.0f);
        EXPECT_FALSE(card->gameObject().activeSelf());
        EXPECT_TRUE(card->hideWhilePlaying[0]->activeSelf()) << "the splash keeps its \"Loading...\"";
        w.RunFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(w.ActiveScene(), "MainMenu") << "at 0.75 s, as without a card";
    }
}

TEST(HowToCard, TheFingerDragsBackAndTheArcGoesTheOtherWay) {
    testing_support::TestWorld w;
    auto* card = w.Make("HowTo")->AddComponent<HowToCard>();
    // Pressed, then pulled back in full by the let-go, which it keeps while the ball flies.
    EXPECT_FLOAT_EQ(HowToCard::PullAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(HowToCard::PullAt(0.1f), 0.0f);
    // A straight line from 0 at 0.1 to 1 at 0.5 would give exactly 0.5 here, so the pull has to
    // run ahead of it.
    EXPECT_GT(HowToCard::PullAt(0.3f), 0.5f);
    EXPECT_LT(HowToCard::PullAt(0.3f), 1.0f);
    EXPECT_FLOAT_EQ(HowToCard::PullAt(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(HowToCard::PullAt(0.9f), 1.0f);
    // The arc starts at the cannon and lands ahead and to the side opposite the drag.
    engine::Vector2 start = card->ArcPoint(1.0f, 0.0f), land = card->ArcPoint(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(start.x, card->cannon.x);
    EXPECT_FLOAT_EQ(start.y, card->cannon.y);
    EXPECT_FLOAT_EQ(land.x, card->cannon.x + card->reach.x);
    EXPECT_FLOAT_EQ(land.y, card->cannon.y + card->reach.y);
    // A negative product means opposite signs, and also that neither value is zero.
    EXPECT_LT(card->drag.x * card->reach.x, 0.0f);
    EXPECT_LT(card->drag.y * card->reach.y, 0.0f);
    // It bows up the screen in the middle.
    engine::Vector2 mid = card->ArcPoint(1.0f, 0.5f);
    // A straight path would pass through the mean of the two heights, so the middle must lie above
    // it.
    EXPECT_GT(mid.y, (start.y + land.y) / 2.0f);
}

} // namespace
