// Clips made in the background: what a clip that is played before its samples are there does, and
// what a world that ends while they are being made leaves behind.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "tests/engine/audio/SynthGate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using audiotest::SynthGate;
using engine::AudioClip;
using engine::AudioSystem;
using engine::ClipSynth;

namespace {

void Sound(ClipSynth::Span b) { ClipSynth::Tone(b, 0, 0.2, 500, 300, 0.5f, ClipSynth::Wave::Triangle, 5); }

/// A world with audio on the silent driver, assets from a folder of its own, and two presets: "held"
/// (0.2 s) waits at a gate before it makes its samples, "plain" (0.1 s) does not.
class PendingClip : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::Log::SetEcho(false);
        engine::RegisterAudioTypes();
        auto gate = m_Gate;
        auto made = m_Made;
        ClipSynth::Register("held", {0.2,
                                     [gate, made](ClipSynth::Span b) {
                                         gate->Pass();
                                         Sound(b);
                                         ++*made;
                                     },
                                     0.8f});
        ClipSynth::Register("plain", {0.1, Sound, 0.8f});
        root = std::filesystem::temp_directory_path() / ("boomrush_pending_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "audio");
        for (const char* name : {"held", "plain"})
            std::ofstream(root / "audio" / (std::string(name) + ".json"))
                << R"({"type": "AudioClip", "preset": ")" << name << R"("})";
        world = std::make_unique<engine::World>();
        audio = &world->AddSystem<AudioSystem>(AudioSystem::Settings{true, true});
        assets = &world->AddSystem<engine::AssetRegistry>(root.string());
        source = world->CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
    }
    void TearDown() override {
        // Let a held recipe go before the world (and its worker) goes.
        m_Gate->Open();
        world.reset();
        std::filesystem::remove_all(root);
        engine::Log::SetEcho(true);
    }
    std::shared_ptr<AudioClip> Load(const std::string& name) {
        return assets->Load<AudioClip>("audio/" + name + ".json");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(1.0f / 60.0f);
    }
    /// Polls until the clip's samples are made, for at most the gate's patience.
    static bool Ready(const AudioClip& clip) {
        auto until = std::chrono::steady_clock::now() + SynthGate::k_Patience;
        while (!clip.ready() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return clip.ready();
    }

    std::shared_ptr<SynthGate> m_Gate = std::make_shared<SynthGate>();
    std::shared_ptr<std::atomic<int>> m_Made = std::make_shared<std::atomic<int>>(0);
    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    AudioSystem* audio = nullptr;
    engine::AssetRegistry* assets = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(PendingClip, ItsLengthIsKnownAtOnceAndItsSamplesAreTheSynthesisersByteForByte) {
    auto clip = Load("held");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(clip->samples(), ClipSynth::Frames(0.2));
    EXPECT_EQ(clip->frequency(), ClipSynth::k_SampleRate);
    EXPECT_EQ(clip->channels(), 1);
    m_Gate->Open();
    ASSERT_TRUE(Ready(*clip));
    EXPECT_EQ(clip->data(), ClipSynth::Render({0.2, Sound, 0.8f}));
    EXPECT_EQ(*m_Made, 1);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PendingClip, LoopingMusicIsBookedAtOnceAndTheDeviceStartsItTheFrameItsSamplesAreThere) {
    auto clip = Load("held");
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    EXPECT_EQ(audio->playCount("held"), 1);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_GE(audio->voices()[0].channel, 0) << "its channel is taken";
    EXPECT_TRUE(audio->voices()[0].waiting);
    Frames(30);
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_TRUE(audio->voices()[0].waiting) << "half a second without its samples";
    EXPECT_TRUE(source->isPlaying());
    m_Gate->Open();
    ASSERT_TRUE(Ready(*clip));
    EXPECT_TRUE(audio->voices()[0].waiting) << "the device hears of it at the next frame";
    Frames(1);
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_FALSE(audio->voices()[0].waiting);
    EXPECT_EQ(audio->preparing(), 0u);
    EXPECT_EQ(audio->playCount("held"), 1) << "started on the device, not played again";
}

TEST_F(PendingClip, AnEffectWhoseTimeIsOverBeforeItsSamplesAreThereIsNeverStarted) {
    auto clip = Load("held");
    source->PlayOneShot(clip);
    EXPECT_TRUE(audio->voices().at(0).waiting);
    Frames(13); // 0.217 s: the 0.2 s clip is over on the audio clock
    EXPECT_TRUE(audio->voices().empty());
    EXPECT_FALSE(source->isPlaying());
    m_Gate->Open();
    ASSERT_TRUE(Ready(*clip));
    Frames(1);
    EXPECT_TRUE(audio->voices().empty()) << "nothing starts late";
    EXPECT_EQ(audio->playCount("held"), 1);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PendingClip, TheBooksAreTheSameWhetherTheSamplesAreThereOrNot) {
    // The same plays on a clip that is made and on one that is held: every frame the same voices,
    // channels, ends and counts, so nothing the game does depends on how fast sounds are made.
    auto held = Load("held");
    auto other = world->CreateGameObject("Other")->AddComponent<engine::AudioSource>();
    struct Seen {
        bool playing;
        int channel;
        bool operator==(const Seen&) const = default;
    };
    auto see = [&](engine::AudioSource* s) {
        bool playing = s->isPlaying();
        int channel = -1;
        for (const auto& v : audio->voices())
            if (v.clip == s->clip()->name()) channel = v.channel;
        return Seen{playing, channel};
    };
    // Both clips last 0.2 s; the other one is there from the start.
    auto madePlain = AudioClip::Create("plain2", ClipSynth::k_SampleRate, 1, ClipSynth::Render({0.2, Sound, 0.8f}));
    source->SetClip(held);
    other->SetClip(madePlain);
    source->Play();
    other->Play();
    for (int f = 0; f < 20; ++f) {
        Seen a = see(source), b = see(other);
        EXPECT_EQ(a.playing, b.playing) << "frame " << f;
        EXPECT_EQ(a.channel >= 0, b.channel >= 0) << "frame " << f;
        Frames(1);
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->playCount("held"), audio->playCount("plain2"));
}

TEST_F(PendingClip, AWorldThatEndsWhileASoundIsBeingMadeNeitherHangsNorLeaks) {
    auto held = Load("held");
    auto plain = Load("plain"); // queued behind the held one
    ASSERT_TRUE(m_Gate->WaitStarted(1));
    // The held recipe goes on while the world ends: the end waits for it (the worker's own tests show
    // that nothing queued behind it is started).
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_Gate->Open();
    });
    world.reset();
    opener.join();
    EXPECT_TRUE(held->ready());
    EXPECT_EQ(*m_Made, 1);
    EXPECT_EQ(held->data(), ClipSynth::Render({0.2, Sound, 0.8f}));
    // A clip outliving its world makes its samples when they are asked for, if nobody made them.
    EXPECT_EQ(plain->data(), ClipSynth::Render({0.1, Sound, 0.8f}));
    EXPECT_TRUE(plain->ready());
}

TEST_F(PendingClip, WithoutAnAudioSystemAPresetIsMadeAtOnce) {
    world.reset();
    world = std::make_unique<engine::World>();
    assets = &world->AddSystem<engine::AssetRegistry>(root.string());
    auto plain = Load("plain");
    EXPECT_TRUE(plain->ready());
    EXPECT_EQ(plain->data(), ClipSynth::Render({0.1, Sound, 0.8f}));
}

} // namespace
