/*
 * Checks what audio sources report while a world runs: play counts, live voices, channels and
 * volumes. Most tests use the shared fixture's world, audio system and one source, start sounds
 * and step frames of 1/60 s, then read the system's voices. Nothing is listened to; the system's
 * own bookkeeping is the evidence. The last two tests build their own worlds, one without an open
 * device and one without an audio system.
 */
#include "tests/engine/audio/AudioTestFixture.h"

#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include <set>

using audiotest::Beep;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;

namespace {

class AudioSourceTest : public audiotest::AudioFixture {};

TEST_F(AudioSourceTest, DummyDriverOpensADevice) {
    EXPECT_TRUE(audio->deviceOpen());
    EXPECT_EQ(audio->driverName(), "dummy");
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(AudioSourceTest, EveryPlayIsCountedByClipName) {
    auto coin = Beep("coin", 0.1);
    auto key = Beep("key", 0.1);
    source->SetClip(coin);
    source->Play();
    source->Play();
    source->PlayOneShot(key);
    source->PlayOneShot(coin, 0.5f);
    // Two calls of Play and one one-shot. A restart counts as a play of its own, and the
    // one-shot's volume does not matter.
    EXPECT_EQ(audio->playCount("coin"), 3);
    EXPECT_EQ(audio->playCount("key"), 1);
    EXPECT_EQ(audio->playCount("never"), 0);
    EXPECT_EQ(audio->totalPlayCount(), 4);
    audio->ResetCounts();
    EXPECT_EQ(audio->totalPlayCount(), 0);
}

TEST_F(AudioSourceTest, PlayingLastsTheClipsLengthOnTheAudioClock) {
    source->SetClip(Beep("beep", 0.1));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(audio->voices().size(), 1u);
    Frames(5); // 0.083 s
    EXPECT_TRUE(source->isPlaying());
    Frames(2); // 0.117 s
    EXPECT_FALSE(source->isPlaying());
    // A voice that has run out leaves the list, so the list holds only what is still sounding.
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, AnEmptyClipIsCountedButNeverPlays) {
    source->SetClip(engine::AudioClip::Create("empty", 22050, 1, {}));
    // Looping is on to cover the awkward case: a clip of zero length must not count as playing for
    // ever.
    source->SetLoop(true);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->playCount("empty"), 1);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowAudio) {
    // Game time stands still at scale 0, yet 7 frames (0.117 s) must still finish a 0.1 s clip,
    // since audio runs on its own clock.
    world.SetTimeScale(0.0f);
    source->SetClip(Beep("beep", 0.1));
    source->Play();
    Frames(7);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTheirOwnChannelsWhilePlayRestarts) {
    auto boom = Beep("boom", 0.5);
    for (int i = 0; i < 3; ++i)
        source->PlayOneShot(boom);
    source->SetClip(Beep("music", 0.5));
    source->Play();
    source->Play();
    auto voices = audio->voices();
    // Five starts leave four voices, because the second Play replaces the first instead of adding
    // to it.
    ASSERT_EQ(voices.size(), 4u) << "three one-shots and one main clip";
    std::set<int> channels;
    for (const auto& v : voices)
        channels.insert(v.channel);
    EXPECT_EQ(channels.size(), 4u);
    // A channel of -1 marks a voice that has no mixer channel, as in the test without a device
    // below.
    EXPECT_EQ(channels.count(-1), 0u);
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndItsOneShots) {
    source->SetClip(Beep("music", 1.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Beep("boom", 1.0));
    // 120 frames are 2 s, twice the clip's length.
    Frames(120);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip never runs out";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, MuteSilencesButKeepsPlayingAndCounting) {
    source->SetClip(Beep("music", 1.0));
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->playCount("music"), 1);
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_EQ(audio->voices()[0].volume, 0.0f);
    EXPECT_EQ(audio->voices()[0].mixerVolume, 0);
    source->SetMute(false);
    EXPECT_EQ(audio->voices()[0].volume, 0.5f);
    // The mixer's scale runs from 0 to 128, so a volume of 0.5 becomes 64.
    EXPECT_EQ(audio->voices()[0].mixerVolume, 64);
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEveryVoiceAtOnce) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Beep("a", 1.0), 0.5f);
    AudioListener::SetVolume(0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.5f);
    // Source 0.5, one-shot 0.5 and listener 0.5 multiply to 0.125, and 128 x 0.125 is 16. The
    // voice was already playing, so the listener's change reaches it without a new start.
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 0.125f);
    EXPECT_EQ(audio->voices()[0].mixerVolume, 16);
    AudioListener::SetVolume(4.0f);
    EXPECT_EQ(AudioListener::volume(), 4.0f) << "kept as set";
    EXPECT_EQ(audio->voices()[0].volume, 1.0f) << "but a channel never goes above full";
}

TEST_F(AudioSourceTest, BadVolumesAreClampedOrRefused) {
    source->SetVolume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
    // Set to something other than 0 or 1 first, so that keeping the old value can be told from
    // falling back to a limit.
    AudioListener::SetVolume(0.3f);
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

TEST_F(AudioSourceTest, PausedAudioStandsStillAndResumes) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the world as an
        // argument. The flag is true to pause; the focus case turns it round, since losing focus
        // is what pauses.
        void (*pause)(engine::World&, bool);
    };
    const Case cases[] = {
        {"listener pause", [](engine::World&, bool p) { AudioListener::SetPause(p); }},
        {"app paused", [](engine::World& w, bool p) { w.NotifyPause(p); }},
        {"focus lost", [](engine::World& w, bool p) { w.NotifyFocus(!p); }},
    };
    for (const Case& c : cases) {
        source->PlayOneShot(Beep("beep", 0.1));
        // The clip lasts 0.1 s, or 6 frames. Three are played, then 30 pass while paused, far more
        // than the clip's length. Two more make 5 (0.083 s), still playing, and another two make 7
        // (0.117 s), finished. Had the pause counted, the clip would have ended long before.
        Frames(3);
        c.pause(world, true);
        Frames(30);
        EXPECT_TRUE(source->isPlaying()) << c.name;
        c.pause(world, false);
        Frames(2);
        EXPECT_TRUE(source->isPlaying()) << c.name;
        Frames(2);
        EXPECT_FALSE(source->isPlaying()) << c.name;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine::GameObject* go = world.CreateGameObject("Music");
    // The object is inactive while the source is set up, so the clip is already in place when
    // activation starts it. Play on awake is not switched on here, so this also relies on it being
    // the default.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->SetClip(Beep("music", 1.0));
    EXPECT_FALSE(music->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    // With play on awake off, enabling the source again must not start the clip.
    music->SetPlayOnAwake(false);
    music->SetEnabled(true);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoices) {
    source->PlayOneShot(Beep("boom", 1.0));
    world.Destroy(&source->gameObject());
    // The voices are checked after a frame, so the test does not require them to end within the
    // Destroy call itself.
    Frames(1);
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioSourceTest, WhenChannelsRunOutTheOldestOneShotGivesWay) {
    source->SetClip(Beep("music", 5.0));
    source->Play();
    auto boom = Beep("boom", 5.0);
    // With the main clip this asks for six more channels than there are. Each clip lasts 5 s and
    // no frame runs, so none frees its channel by ending.
    for (int i = 0; i < engine::MixerDevice::k_Channels + 5; ++i)
        source->PlayOneShot(boom);
    auto voices = audio->voices();
    EXPECT_EQ(voices.size(), static_cast<size_t>(engine::MixerDevice::k_Channels));
    // The main clip started first and is the oldest voice of all, yet only one-shots are replaced.
    EXPECT_EQ(voices[0].clip, "music") << "the main clip keeps its channel";
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothingAndOneShotWithoutOneIsAnError) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    // The single error comes from the one-shot; Play without a clip logs nothing, and neither call
    // is counted.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "AudioSource on 'Speaker': PlayOneShot was called without a clip");
    EXPECT_EQ(audio->totalPlayCount(), 0);
}

TEST(AudioWithoutDevice, KeepsTheBooksSilently) {
    engine::World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioSystem::Settings{false, true});
    auto* s = world.CreateGameObject()->AddComponent<AudioSource>();
    s->PlayOneShot(Beep("beep", 0.1));
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(s->isPlaying());
    // Without a device the voice has no channel, but it still counts as playing.
    EXPECT_EQ(audio.voices()[0].channel, -1);
    EXPECT_EQ(audio.playCount("beep"), 1);
}

TEST(AudioWithoutSystem, SourcesAreSilentAndNeverPlaying) {
    engine::World world;
    auto* s = world.CreateGameObject()->AddComponent<AudioSource>();
    s->SetClip(Beep("beep", 0.1));
    s->Play();
    // The clip passed here is a real one, so the silence comes from the world having no audio
    // system and not from an absent clip.
    s->PlayOneShot(s->clip());
    EXPECT_FALSE(s->isPlaying());
    AudioListener::SetVolume(0.2f);
    // There is no system to keep the setting, so the volume still reads as the default of 1.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

} // namespace
