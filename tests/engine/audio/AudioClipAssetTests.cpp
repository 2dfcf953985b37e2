/*
 * Loads audio clips through the asset registry from small JSON files that name either a
 * synthesiser preset or a WAV file. Each test gets a fresh world and a temporary content folder,
 * writes its files there and then loads them by relative path. Good files must give a clip with
 * the expected data. Bad ones must still give a clip, but an empty one, together with an error in
 * the engine's log.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AudioClip;

namespace {

/// A content folder of its own with clip asset files.
class AudioClipAsset : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is shared by the whole process, so entries from earlier tests are dropped. Echo
        // is turned off because some tests cause errors on purpose, and TearDown turns it back on.
        engine::Log::Clear();
        engine::Log::SetEcho(false);
        engine::RegisterAudioTypes();
        // A recipe of the test's own: the engine knows no sounds until something registers them.
        engine::ClipSynth::Register("coin", {0.2,
                                             [](engine::ClipSynth::Span b) {
                                                 engine::ClipSynth::Tone(b, 0, 0.2, 880, 880, 0.5f,
                                                                         engine::ClipSynth::Wave::Sine, 4);
                                             },
                                             0.8f});
        root = std::filesystem::temp_directory_path() / ("boomrush_clips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "audio");
        // The registry is given the folder as its root, so paths passed to Load are relative to
        // it. The pointer refers to a system held by the world and must not be used after the
        // world is gone.
        registry = &world.AddSystem<engine::AssetRegistry>(root.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        engine::Log::SetEcho(true);
    }
    // The path is relative to root and its folder must exist already; SetUp creates only "audio".
    // The stream closes at the end of the statement, so the file is complete before a Load reads
    // it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    engine::World world;
    std::filesystem::path root;
    engine::AssetRegistry* registry = nullptr;
};

TEST_F(AudioClipAsset, PresetFileGivesTheSynthesisedClipOnce) {
    Write("audio/coin.json", R"({"type": "AudioClip", "preset": "coin"})");
    auto a = registry->Load<AudioClip>("audio/coin.json");
    // A load could fail without logging, so the list is checked before its first entry is read.
    ASSERT_TRUE(a) << (engine::Log::Errors().empty() ? "" : engine::Log::Errors()[0]);
    EXPECT_EQ(a->name(), "coin");
    // The recipe lasts 0.2 s, which gives more than 1000 samples at any rate above 5000 Hz.
    EXPECT_GT(a->samples(), 1000u);
    // The path with "content/" in front must lead to the same asset, not to a second copy.
    EXPECT_EQ(registry->Load<AudioClip>("content/audio/coin.json"), a) << "one shared asset";
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(AudioClipAsset, WavFileIsReadFromTheContentFolder) {
    // A 4-sample 8-bit mono WAV.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                                 16,  0,   0,   0,   1,   0,   1,   0,   0x11, 0x2b, 0,   0,   0x11, 0x2b, 0,   0,
                                 1,   0,   8,   0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   128,  200,  60,  128};
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream(root / "audio/blip.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav), sizeof wav);
    Write("audio/blip.json", R"({"type": "AudioClip", "wav": "audio/blip.wav"})");
    auto clip = registry->Load<AudioClip>("audio/blip.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->samples(), 4u);
}

TEST_F(AudioClipAsset, BadClipFilesAreReportedAndStaySilent) {
    struct Case {
        const char* file;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"audio/none.json", R"({"type": "AudioClip"})", "AudioClip 'audio/none.json': needs a 'preset' or a 'wav'"},
        {"audio/both.json", R"({"type": "AudioClip", "preset": "coin", "wav": "a.wav"})",
         "AudioClip 'audio/both.json': give either 'preset' or 'wav', not both"},
        {"audio/kazoo.json", R"({"type": "AudioClip", "preset": "kazoo"})", "ClipSynth: no preset named 'kazoo'"},
        {"audio/escape.json", R"({"type": "AudioClip", "wav": "../../etc/passwd"})",
         "AudioClip 'audio/escape.json': wav '../../etc/passwd'"},
        {"audio/missing.json", R"({"type": "AudioClip", "wav": "audio/missing.wav"})",
         "AudioClip: cannot read WAV file"},
    };
    // Each case has a file name of its own, because the registry hands out an already loaded asset
    // again when its path is repeated.
    for (const Case& c : cases) {
        // Clearing the log for each case makes the first entry below belong to this file.
        engine::Log::Clear();
        Write(c.file, c.json);
        auto clip = registry->Load<AudioClip>(c.file);
        // Callers get a usable object even for a bad file; it simply has no samples.
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->samples(), 0u) << c.file;
        ASSERT_FALSE(engine::Log::Errors().empty()) << c.file;
        EXPECT_NE(engine::Log::Errors()[0].find(c.error), std::string::npos) << engine::Log::Errors()[0];
    }
}

} // namespace
