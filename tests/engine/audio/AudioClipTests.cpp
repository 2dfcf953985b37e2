/*
 * Checks how clips are built from raw samples and from WAV files, and how unusable input is
 * refused. The tests write small files byte by byte into the temporary folder, load them and
 * compare format and samples. A refusal means a null clip and exactly one log entry, so the log is
 * cleared before each attempt.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AudioClip;

namespace {

class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(AudioClipTest, LengthCountsFramesNotSamples) {
    // 10000 samples over 2 channels are 5000 frames, and 5000 / 20000 Hz gives 0.25 s.
    auto clip = AudioClip::Create("stereo", 20000, 2, std::vector<std::int16_t>(10000));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 5000u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.25);
    EXPECT_EQ(clip->name(), "stereo");
}

TEST_F(AudioClipTest, UnusableDataIsRefusedWithAReason) {
    struct Case {
        int frequency, channels;
        size_t samples;
        const char* error;
    };
    const Case cases[] = {
        {22050, 0, 10, "AudioClip 'bad' has 0 channels (1 or 2 allowed)"},
        {22050, 6, 12, "AudioClip 'bad' has 6 channels (1 or 2 allowed)"},
        {0, 1, 10, "AudioClip 'bad' has a sample rate of 0 Hz (1000 to 192000 allowed)"},
        {22050, 2, 11, "AudioClip 'bad' has a sample count that is not a multiple of its channel count"},
    };
    // Each case breaks one rule only. With 6 channels, for instance, the 12 samples divide evenly,
    // so the channel count alone is at fault.
    for (const Case& c : cases) {
        engine::Log::Clear();
        EXPECT_FALSE(AudioClip::Create("bad", c.frequency, c.channels, std::vector<std::int16_t>(c.samples)));
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        EXPECT_EQ(engine::Log::Errors()[0], c.error);
    }
}

// WAV numbers are little-endian. Writing the low byte first by hand gives the same file on any
// host: 0x1234 goes out as 0x34, 0x12.
void Put16(std::ofstream& o, std::uint16_t v) { o.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
// The low half goes first, for the same byte order.
void Put32(std::ofstream& o, std::uint32_t v) {
    Put16(o, static_cast<std::uint16_t>(v & 0xffff));
    Put16(o, static_cast<std::uint16_t>(v >> 16));
}

TEST_F(AudioClipTest, LoadWavConvertsEightBitMonoTo16Bit) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("boomrush_clip_" + std::to_string(::getpid()) + ".wav")).string();
    {
        // The inner block closes the stream, so the whole file is on disk before LoadWav reads it.
        std::ofstream o(path, std::ios::binary);
        const std::uint8_t pcm[] = {128, 255, 0, 128};
        o.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36, plus 4 bytes of samples here.
        Put32(o, 36 + sizeof pcm);
        o.write("WAVEfmt ", 8);
        Put32(o, 16);
        Put16(o, 1);     // PCM
        Put16(o, 1);     // mono
        Put32(o, 11025); // rate
        Put32(o, 11025); // bytes per second
        Put16(o, 1);     // block align
        Put16(o, 8);     // bits
        o.write("data", 4);
        Put32(o, sizeof pcm);
        o.write(reinterpret_cast<const char*>(pcm), sizeof pcm);
    }
    auto clip = AudioClip::LoadWav(path);
    // Removed before the assertions, so a failing one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip) << (engine::Log::Errors().empty() ? "" : engine::Log::Errors()[0]);
    // The clip is named after the file, without folder or extension.
    EXPECT_EQ(clip->name(), "boomrush_clip_" + std::to_string(::getpid()));
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->channels(), 1);
    ASSERT_EQ(clip->samples(), 4u);
    // Eight-bit WAV samples are unsigned with silence at 128. So 128 becomes 0, while 255 and 0
    // land near the two ends of the signed 16-bit range; the loose limits leave the exact scaling
    // open.
    EXPECT_EQ(clip->data()[0], 0);
    EXPECT_GT(clip->data()[1], 30000);
    EXPECT_LT(clip->data()[2], -30000);
}

TEST_F(AudioClipTest, LoadWavOfAMissingOrBrokenFileIsAnError) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("boomrush_broken_" + std::to_string(::getpid()) + ".wav")).string();
    std::ofstream(path) << "not a wav";
    // The first path exists but holds no WAV data; the second was never created.
    for (const std::string& p : {path, path + ".missing"}) {
        engine::Log::Clear();
        EXPECT_FALSE(AudioClip::LoadWav(p));
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        // A search limited to position 0 returns 0 only when the message starts with this text.
        // What follows it is left open.
        EXPECT_EQ(engine::Log::Errors()[0].rfind("AudioClip: cannot read WAV file '" + p + "'", 0), 0u)
            << engine::Log::Errors()[0];
    }
    std::filesystem::remove(path);
}

} // namespace
