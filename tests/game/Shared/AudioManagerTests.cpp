/*
 * Runs an AudioManager inside a simulated ServicesWorld and checks what it mutes, what it plays
 * and what ends up in the preference store. A test seeds the store first if it needs a record,
 * then makes the save manager, then the audio manager: settings are read while the audio manager
 * comes up, and without a save manager it takes fallback values instead. Setters, play requests
 * and frames follow, and the outcome is read from the two sources, the global listener volume, the
 * play counts, the error log and the stored JSON text. Each test builds its own worlds, so no
 * stored record or play count carries over between tests.
 */
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "tests/game/Shared/ServicesFixture.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using RizevOderer::Core::AudioSettings;
using RizevOderer::Runner::AudioManager;
using RizevOderer::Runner::SaveManager;
using RizevOderer::Runner::SoundID;
using services_tests::Clip;
using services_tests::ServicesWorld;

namespace {
// The three settings live under this one key as a single JSON string. Tests compare the whole
// text, so member names, their order and the way numbers are printed are all part of what is
// checked.
constexpr const char* k_Key = "AudioSettings";

/// Runs frames of `dt` until the game clock reaches `t` (at most ten thousand).
void RunUntil(ServicesWorld& w, double t, float dt) {
    // The 1e-9 stops a clock that rounding left a hair short of `t` from running one frame more.
    // Only whole frames run, so the clock may pass `t`: from 0 at 30 fps, 1.05 s takes 32 frames
    // and ends near 1.067 s.
    for (int i = 0; i < 10000 && w.world.time() + 1e-9 < t; ++i)
        w.world.RunFrame(dt);
}

// Reads the store directly, past the save manager, so it shows what was really written. An empty
// optional means no record exists, which is not the same as a record holding the defaults.
std::optional<std::string> Stored(ServicesWorld& w) { return w.store->GetString(k_Key); }
} // namespace

TEST(AudioManager, AFirstRunPlaysWithTheDefaults) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    EXPECT_TRUE(audio->EnableMusic());
    EXPECT_TRUE(audio->EnableSfx());
    EXPECT_EQ(audio->MasterVolume(), 0.25f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_FALSE(audio->m_MusicSource->mute());
    EXPECT_FALSE(audio->m_EffectSource->mute());
    EXPECT_EQ(Stored(w), std::nullopt) << "nothing is written while values only live in memory";
    // The store is checked only after a further frame, in which the destruction is carried out.
    // The defaults are written then, although no setter was called.
    w.world.Destroy(&audio->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(Stored(w), std::optional<std::string>(R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})"));
}

TEST(AudioManager, StoredSettingsAreAppliedWhenEnabled) {
    ServicesWorld w;
    // The record must be in place before the audio manager is made. Each value differs from the
    // first-run defaults (on, on, 0.25), so a load that did nothing would fail here.
    w.store->SetString(k_Key, R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.6})");
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    EXPECT_FALSE(audio->EnableMusic());
    EXPECT_FALSE(audio->EnableSfx());
    EXPECT_EQ(audio->MasterVolume(), 0.6f);
    EXPECT_TRUE(audio->m_MusicSource->mute());
    EXPECT_TRUE(audio->m_EffectSource->mute());
    EXPECT_EQ(engine::AudioListener::volume(), 0.6f);
}

TEST(AudioManager, ABrokenStoredRecordKeepsItsGoodMembers) {
    ServicesWorld w;
    // One member is missing and one has the wrong type. The missing EnableSfx stays at its default
    // true, the text volume gives way to 0.25, and the good EnableMusic still counts; the whole
    // load costs one error line and leaves the stored text as it was.
    w.store->SetString(k_Key, R"({"EnableMusic":false,"MasterVolume":"loud"})");
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    EXPECT_FALSE(audio->EnableMusic());
    EXPECT_TRUE(audio->EnableSfx());
    EXPECT_EQ(audio->MasterVolume(), 0.25f);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(Stored(w), std::optional<std::string>(R"({"EnableMusic":false,"MasterVolume":"loud"})"));
}

// Setters change mutes and volume immediately, while writing waits for one of four moments. Each
// moment is a small function, so the same checks run before and after it.
TEST(AudioManager, SettersApplyAtOnceAndAreStoredOnlyWhenDisabledPausedOrUnfocused) {
    struct Case {
        const char* moment;
        void (*act)(ServicesWorld&, AudioManager&);
    } cases[] = {
        {"disabled", [](ServicesWorld&, AudioManager& a) { a.SetEnabled(false); }},
        {"destroyed",
         [](ServicesWorld& w, AudioManager& a) {
             w.world.Destroy(&a.gameObject());
             w.RunFrames(1);
         }},
        {"focus lost", [](ServicesWorld& w, AudioManager&) { w.world.NotifyFocus(false); }},
        {"paused", [](ServicesWorld& w, AudioManager&) { w.world.NotifyPause(true); }},
    };
    for (auto& c : cases) {
        // A new world for each moment, since a record written by one case would let the next pass
        // without writing anything.
        ServicesWorld w;
        w.MakeSave();
        AudioManager* audio = w.MakeAudio();
        audio->SetEnableMusic(false);
        audio->SetEnableSfx(false);
        audio->SetMasterVolume(0.7f);
        EXPECT_TRUE(audio->m_MusicSource->mute()) << c.moment;
        EXPECT_TRUE(audio->m_EffectSource->mute()) << c.moment;
        EXPECT_EQ(engine::AudioListener::volume(), 0.7f) << c.moment;
        // Ordinary frames must not write either; otherwise the check after `act` could not tell
        // which moment stored the record.
        w.RunFrames(3);
        EXPECT_EQ(Stored(w), std::nullopt) << c.moment;
        c.act(w, *audio);
        EXPECT_EQ(Stored(w),
                  std::optional<std::string>(R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.7})"))
            << c.moment;
    }
}

TEST(AudioManager, RegainingFocusOrResumingStoresNothing) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    // Leaves a change waiting to be stored, so that a write on the wrong edge of focus or pause
    // would show up as a record.
    audio->SetMasterVolume(0.9f);
    w.world.NotifyFocus(true);
    w.world.NotifyPause(false);
    EXPECT_EQ(Stored(w), std::nullopt);
}

TEST(AudioManager, ANonFiniteVolumeIsRefused) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    audio->SetMasterVolume(0.5f);
    // NaN and infinity are both turned down with one error line each, hence the count of 2 below,
    // and the earlier 0.5 stays in force in the manager and the listener.
    for (float bad : {std::nanf(""), INFINITY})
        audio->SetMasterVolume(bad);
    EXPECT_EQ(audio->MasterVolume(), 0.5f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
}

TEST(AudioManager, WithoutASaveManagerItFallsBackAndNeverStoresTheFallback) {
    ServicesWorld w;
    // Every stored value is different from its fallback (music off, effects on, 0.2), so both
    // reading this record without a save manager and overwriting it with the fallback would be
    // noticed.
    w.store->SetString(k_Key, R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.8})");
    AudioManager* audio = w.MakeAudio();
    EXPECT_FALSE(audio->EnableMusic());
    EXPECT_TRUE(audio->EnableSfx());
    EXPECT_EQ(audio->MasterVolume(), 0.2f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.2f);
    EXPECT_TRUE(audio->m_MusicSource->mute());
    EXPECT_TRUE(engine::Log::Errors().empty()) << "the audio manager does not need a save manager";
    // A save manager that comes later sees no fallback written at a pause, a focus loss or the end.
    w.MakeSave();
    w.world.NotifyPause(true);
    w.world.NotifyFocus(false);
    w.world.Destroy(&audio->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(Stored(w), std::optional<std::string>(R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.8})"));
}

TEST(AudioManager, OnlyWhatThePlayerChangesOnTheFallbackIsStored) {
    ServicesWorld w;
    w.store->SetString(k_Key, R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.8})");
    AudioManager* audio = w.MakeAudio();
    // Only the volume is changed, and before any save manager exists, so the change has to be held
    // until the focus loss. The write then merges it into the stored record: 0.8 becomes 0.4,
    // while music stays on and effects off despite the opposite fallback.
    audio->SetMasterVolume(0.4f);
    w.MakeSave();
    w.world.NotifyFocus(false);
    EXPECT_EQ(Stored(w), std::optional<std::string>(R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.4})"));
}

TEST(AudioManager, SettingsAreStoredWhicheverOfTheTwoGoesFirst) {
    for (bool saveManagerFirst : {true, false}) {
        ServicesWorld w;
        SaveManager* save = w.MakeSave();
        AudioManager* audio = w.MakeAudio();
        audio->SetMasterVolume(0.55f);
        // If the save manager goes first, the settings must be written while it is still able to,
        // although the audio manager lives on. If the audio manager goes first, it stores them
        // itself through the save manager that remains.
        w.world.Destroy(saveManagerFirst ? &save->gameObject() : &audio->gameObject());
        w.RunFrames(1);
        EXPECT_EQ(Stored(w), std::optional<std::string>(R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.55})"))
            << saveManagerFirst;
        // Asking for the save manager after it is gone gives null; it is not made on demand as the
        // audio manager is.
        EXPECT_EQ(SaveManager::Instance(), saveManagerFirst ? nullptr : save);
    }
}

TEST(AudioManager, SettingsSurviveTheEndOfTheWorldAndARestart) {
    std::string dir = testing_support::MakeTempDir("boomrush-audio");
    {
        // The inner scope ends the first world without destroying anything by hand, so its
        // teardown alone has to store the settings before the second world opens the same folder.
        ServicesWorld w(dir);
        w.MakeSave();
        AudioManager* audio = w.MakeAudio();
        audio->SetEnableMusic(false);
        audio->SetMasterVolume(0.35f);
    }
    ServicesWorld w(dir);
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    EXPECT_FALSE(audio->EnableMusic());
    EXPECT_TRUE(audio->EnableSfx());
    EXPECT_EQ(audio->MasterVolume(), 0.35f);
    std::filesystem::remove_all(dir);
}

TEST(AudioManager, ASecondInstanceGoesAwayWithoutTouchingTheSettings) {
    ServicesWorld w;
    w.store->SetString(k_Key, R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.7})");
    SaveManager* save = w.MakeSave();
    AudioManager* first = w.MakeAudio();
    // With the save manager gone, a duplicate that applied settings would take the fallback volume
    // 0.2. The 0.7 checked below therefore shows that it applied none.
    w.world.Destroy(&save->gameObject());
    w.RunFrames(1);
    AudioManager* second = w.MakeAudio();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(engine::AudioListener::volume(), 0.7f) << "no fallback from the duplicate";
    // Read before the next frame, in which the duplicate goes away; `second` must not be used
    // after that.
    EXPECT_FALSE(second->m_MusicSource->mute());
    w.RunFrames(1);
    EXPECT_EQ(AudioManager::Instance(), first);
}

// The minimum interval is 0.1 s, counted from time 0 for the first effect and inclusive at its
// end. Dropped requests do not restart it: with 1.0, 1.05, 1.1 and 1.15 the first and third play,
// where restarting would leave only the first.
TEST(AudioManager, EffectsCloserThanTheMinimumIntervalAreDropped) {
    struct Case {
        const char* name;
        std::vector<double> requests;
        int played;
    } cases[] = {
        {"in the first 0.1 s", {0.05}, 0},
        {"right at 0.1 s", {0.1}, 1},
        {"two coins 0.05 s apart", {1.0, 1.05}, 1},
        {"two coins 0.1 s apart", {1.0, 1.1}, 2},
        {"a third one counts from the last played", {1.0, 1.05, 1.1, 1.15}, 2},
    };
    for (auto& c : cases)
        for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
            // Requests land on whole frames, so each case is repeated at three frame rates. At 30
            // fps the request for 0.05 s comes near 0.067 s, still inside the interval.
            ServicesWorld w;
            w.MakeSave();
            AudioManager* audio = w.MakeAudio();
            for (double t : c.requests) {
                RunUntil(w, t, dt);
                audio->PlayEffect(SoundID::CoinSound);
            }
            EXPECT_EQ(w.Plays("coin"), c.played) << c.name << " at " << 1.0f / dt << " fps";
        }
}

TEST(AudioManager, WhileTimeStandsStillOneEffectPlaysAndThenNoneUntilTimeRuns) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    RunUntil(w, 1.0, 1.0f / 60.0f);
    w.world.SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) {
        // The interval is shared by all effects. The coin comes first and plays, then the clock
        // stops, so each later coin or key is zero seconds after it and is dropped.
        audio->PlayEffect(i % 2 ? SoundID::KeySound : SoundID::CoinSound);
        w.RunFrames(10);
    }
    EXPECT_EQ(w.Plays("coin") + w.Plays("key"), 1);
    w.world.SetTimeScale(1.0f);
    w.RunFrames(6);
    audio->PlayEffect(SoundID::KeySound);
    // Exactly one key also proves that the single effect heard during the standstill was the coin.
    EXPECT_EQ(w.Plays("key"), 1);
}

TEST(AudioManager, EffectsOverlapOnTheEffectSource) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    RunUntil(w, 1.0, 1.0f / 60.0f);
    audio->PlayEffect(SoundID::CoinSound);
    // 0.2 s after the coin, the key is past the minimum interval, so both are accepted.
    RunUntil(w, 1.2, 1.0f / 60.0f);
    audio->PlayEffect(SoundID::KeySound);
    int oneShots = 0;
    for (auto& v : w.audio->voices())
        oneShots += v.oneShot ? 1 : 0;
    EXPECT_EQ(oneShots, 2) << "the one-second coin still plays under the key";
}

TEST(AudioManager, RunningMusicIsNeverRestartedOrReplaced) {
    ServicesWorld w;
    w.MakeSave();
    AudioManager* audio = w.MakeAudio();
    audio->PlayMusic(SoundID::MenuMusic, true);
    w.RunFrames(30);
    // Neither the same track nor another clip gets through while music runs, and the second
    // request's `false` must not switch off looping. Only after StopMusic does a new request
    // start, with its own loop flag.
    audio->PlayMusic(SoundID::MenuMusic, true);
    audio->PlayMusic(SoundID::CoinSound, false);
    EXPECT_EQ(w.Plays("music"), 1);
    EXPECT_EQ(w.Plays("coin"), 0);
    EXPECT_TRUE(audio->m_MusicSource->isPlaying());
    EXPECT_TRUE(audio->m_MusicSource->loop());
    audio->StopMusic();
    EXPECT_FALSE(audio->m_MusicSource->isPlaying());
    audio->PlayMusic(SoundID::MenuMusic, false);
    EXPECT_EQ(w.Plays("music"), 2);
    EXPECT_FALSE(audio->m_MusicSource->loop());
}

TEST(AudioManager, UnknownAndDuplicatedSoundsAreOneErrorLineEachAndDropped) {
    ServicesWorld w;
    w.MakeSave();
    // The coin is listed three times but reported once, at index 1, and the button has an entry
    // without a clip. That makes two lines before anything is played.
    AudioManager* audio = w.MakeAudio({{SoundID::CoinSound, Clip("coin")},
                                       {SoundID::CoinSound, Clip("coin2")},
                                       {SoundID::CoinSound, Clip("coin3")},
                                       {SoundID::ButtonSound, nullptr}});
    w.RunFrames(1);
    auto errors = engine::Log::Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("m_Sounds[1] (CoinSound) lists the sound again"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("m_Sounds[3] (ButtonSound) has no clip"), std::string::npos) << errors[1];
    RunUntil(w, 1.0, 1.0f / 60.0f);
    audio->PlayEffect(SoundID::CoinSound);
    EXPECT_EQ(w.Plays("coin"), 1) << "the first clip listed is kept";
    // Three rounds show that a missing sound is reported once, not per request. KeySound and
    // MenuMusic add one line each, ButtonSound was already reported and None is ignored silently,
    // giving 2 + 2 = 4. The one play counted at the end is the coin.
    for (int i = 0; i < 3; ++i) {
        RunUntil(w, 1.5 + i, 1.0f / 60.0f);
        audio->PlayEffect(SoundID::KeySound);
        audio->PlayEffect(SoundID::ButtonSound);
        audio->PlayMusic(SoundID::MenuMusic, true);
        audio->PlayEffect(SoundID::None);
    }
    errors = engine::Log::Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[2].find("no clip for the sound KeySound"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("no clip for the sound MenuMusic"), std::string::npos) << errors[3];
    EXPECT_EQ(w.audio->totalPlayCount(), 1);
}

TEST(AudioManager, OneMadeOnDemandWithoutClipsStaysSilent) {
    ServicesWorld w;
    // With no instance in the world, Instance() makes one on an object of its own, without clips.
    // Play, stop and mute calls must all cope with that.
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->gameObject().name(), "AudioManager");
    w.RunFrames(1);
    RunUntil(w, 1.0, 1.0f / 60.0f);
    audio->PlayEffect(SoundID::ButtonSound);
    audio->PlayMusic(SoundID::MenuMusic, true);
    audio->StopMusic();
    audio->SetEnableMusic(false);
    EXPECT_EQ(w.audio->totalPlayCount(), 0);
    EXPECT_EQ(engine::Log::Errors().size(), 2u) << "one line for each sound asked for";
    EXPECT_EQ(AudioManager::Instance(), audio);
}

TEST(AudioManager, WithItsStoredSettingsItsSwitchesGovernAllTheWorldPlays) {
    // Whatever another menu left muted in the world, the campaign hears its own settings, and each
    // switch then mutes or unmutes every music voice and every effect, not only its own two sources.
    struct Case {
        const char* stored;
        bool musicMuted, effectsMuted;
    };
    for (Case c : {Case{R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})", false, false},
                   Case{R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25})", true, false},
                   Case{R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.25})", false, true}}) {
        SCOPED_TRACE(c.stored);
        ServicesWorld w;
        // The world starts with the opposite of what the record asks for, so a switch that was not
        // applied cannot pass by chance.
        w.audio->SetMusicMuted(!c.musicMuted);
        w.audio->SetEffectsMuted(!c.effectsMuted);
        w.store->SetString(k_Key, c.stored);
        w.MakeSave();
        AudioManager* audio = w.MakeAudio();
        EXPECT_EQ(w.audio->musicMuted(), c.musicMuted);
        EXPECT_EQ(w.audio->effectsMuted(), c.effectsMuted);
        // Passing the muted flag as the enable flag flips each switch: unmuted music (false)
        // becomes SetEnableMusic(false), which mutes it.
        audio->SetEnableMusic(c.musicMuted);
        audio->SetEnableSfx(c.effectsMuted);
        EXPECT_EQ(w.audio->musicMuted(), !c.musicMuted);
        EXPECT_EQ(w.audio->effectsMuted(), !c.effectsMuted);
    }
}

TEST(AudioManager, OneWithoutASaveManagerLeavesTheWorldsMutesAlone) {
    ServicesWorld w;
    w.audio->SetEffectsMuted(true);
    AudioManager* audio = w.MakeAudio();
    EXPECT_FALSE(w.audio->musicMuted()) << "its stand-in music-off is its own source's only";
    EXPECT_TRUE(w.audio->effectsMuted());
    // Even an explicit switch by the player leaves the world's effects mute as it was when the
    // settings did not come from a save manager.
    audio->SetEnableSfx(true);
    EXPECT_TRUE(w.audio->effectsMuted());
}
