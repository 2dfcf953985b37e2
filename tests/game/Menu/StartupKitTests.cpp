/*
 * Checks when StartupKit hands over from the splash to the menu, and what it does before that. The
 * tests step a world frame by frame and watch readySent(), the active scene and the error log.
 * FirstLoad is the component that answers the kit's call, so a scene without it shows what happens
 * when nobody does.
 */
#include "tests/game/Menu/MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Runner/Menu/FirstLoad.h"
#include "game/Runner/Menu/StartupKit.h"

#include <gtest/gtest.h>

namespace {

StartupKit* MakeStartScene(testing_support::TestWorld& w, float minimumSeconds = 0.5f) {
    auto* go = w.Make("Startup");
    go->AddComponent<FirstLoad>();
    auto* kit = go->AddComponent<StartupKit>();
    kit->minimumSeconds = minimumSeconds;
    return kit;
}

// Matches any part of a message, and looks only at logged errors.
bool LogHas(const std::string& what) {
    for (const auto& e : engine::Log::Errors())
        if (e.find(what) != std::string::npos) return true;
    return false;
}

TEST(StartupKit, HandsOverToTheMenuOnceTheWorkIsDoneAndTheSplashHasShown) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    StartupKit* kit = MakeStartScene(w, 0.5f);
    w.world.SetTimeScale(0.0f); // a stopped game clock does not hold the splash
    // 28 frames are 0.47 s, just short of the 0.5 s minimum; the 4 more below make 0.53 s and pass
    // it.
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
    kit->minimumSeconds = 0.0f;
    w.RunFrames(1);
    EXPECT_TRUE(kit->readySent());
    EXPECT_TRUE(LogHas("no component of 'Receiver' answers OnVantorixReady")) << "nobody answered";
    engine::Log::Clear();
    // The receiver can answer from here on, but the kit has already used its single call, so the
    // menu must stay away.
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
        // A stored 0 means muted: the pair 0, 1 must end with music muted and effects heard.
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
    testing_support::TestWorld w;
    app::RegisterAllTypes();
    // Only assets and scenes are added, so the kit finds neither stored data nor audio and has to
    // run into its timeout.
    w.world.AddSystem<engine::AssetRegistry>(menu_tests::StubContent());
    w.world.AddSystem<engine::SceneManager>();
    StartupKit* kit = MakeStartScene(w, 0.0f);
    kit->timeoutSeconds = 1.0f;
    // 30 frames are 0.5 s, within the 1 s timeout; even a minimum time of 0 must not let the kit
    // go early. The 40 frames below bring it to 1.17 s.
    w.RunFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(kit->readySent()) << "it waits for the start-up work first";
    w.RunFrames(40, 1.0f / 60.0f);
    EXPECT_TRUE(LogHas("StartupKit on 'Startup': stored data or audio not up"));
    EXPECT_EQ(w.world.activeScene()->name(), "MainMenu");
}

} // namespace
