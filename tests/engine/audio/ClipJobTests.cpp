/*
 * Checks a job that makes a clip's samples and, if given a device format, a second copy converted
 * for that device. A test runs the job by TryRun or Wait, takes the device bytes and the samples
 * separately, and compares them with known values or with direct calls to the synthesiser and the
 * converter.
 */
#include "engine/audio/ClipJob.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/DeviceFormat.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

using engine::ClipJob;
using engine::ClipSynth;
using engine::DeviceFormat;

namespace {

ClipSynth::Recipe Ping() {
    return {0.1, [](ClipSynth::Span b) { ClipSynth::Tone(b, 0, 0.1, 660, 440, 0.5f, ClipSynth::Wave::Square, 6); },
            0.7f};
}

TEST(ClipJob, MakesTheRecipesSamplesAndTheirDeviceCopyByteForByte) {
    const DeviceFormat device{44100, AUDIO_S16SYS, 2};
    const auto expected = ClipSynth::Render(Ping());
    ClipJob job([] { return ClipSynth::Render(Ping()); }, ClipSynth::k_SampleRate, 1, device);
    ASSERT_TRUE(job.TryRun());
    // Starts non-empty, so that the check below proves a successful take clears it.
    std::string error = "unset";
    auto bytes = job.TakeDeviceBytes(error);
    EXPECT_TRUE(error.empty()) << error;
    std::string direct;
    EXPECT_EQ(bytes, device.Convert(expected, ClipSynth::k_SampleRate, 1, direct));
    // Twice the rate, twice the channels, 16 bits: exactly four samples' bytes per input sample.
    EXPECT_EQ(bytes.size(), expected.size() * 8);
    EXPECT_EQ(job.TakeSamples(), expected);
}

TEST(ClipJob, WithoutADeviceThereIsNoCopyAndAFormatSdlRefusesIsAnError) {
    // No bytes and no error means there was nothing to convert; a failed conversion also gives no
    // bytes, so only the error tells the two apart.
    ClipJob plain([] { return std::vector<std::int16_t>(10, 1); }, 22050, 1, std::nullopt);
    plain.Wait();
    std::string error;
    EXPECT_TRUE(plain.TakeDeviceBytes(error).empty());
    EXPECT_TRUE(error.empty());

    ClipJob odd([] { return std::vector<std::int16_t>(10, 1); }, 22050, 1, DeviceFormat{44100, 0x1234, 2});
    odd.Wait();
    EXPECT_TRUE(odd.TakeDeviceBytes(error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(odd.TakeSamples(), std::vector<std::int16_t>(10, 1)) << "the samples are still good";
}

TEST(ClipJob, ADeviceCopyIsOnlyHandedOutOnceTheJobIsDone) {
    ClipJob job([] { return std::vector<std::int16_t>(10, 1); }, 22050, 1, DeviceFormat{22050, AUDIO_S16SYS, 1});
    std::string error;
    // Nobody has run the job yet: asking for its device bytes neither runs it nor waits.
    EXPECT_TRUE(job.TakeDeviceBytes(error).empty());
    EXPECT_FALSE(job.done());
    job.Wait();
    EXPECT_EQ(job.TakeDeviceBytes(error).size(), 20u) << "the same format: the samples' own bytes";
}

} // namespace
