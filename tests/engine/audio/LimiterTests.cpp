// The limiter on the final mix, on its own (buffers of floats) and on the mixer's output as SDL's disk
// driver writes it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MixerDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using engine::Limiter;

namespace {

constexpr int k_Rate = 44100;
constexpr float k_Pi = 3.14159265f;

/// `seconds` of stereo: a sine of `amplitude` at `hz` in both channels.
std::vector<float> Sine(float seconds, float amplitude, float hz = 440.0f) {
    int frames = static_cast<int>(seconds * k_Rate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[static_cast<size_t>(i) * 2] = out[static_cast<size_t>(i) * 2 + 1] =
            amplitude * std::sin(2.0f * k_Pi * hz * static_cast<float>(i) / k_Rate);
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, AQuietPassagePassesSampleForSample) {
    // Up to the threshold (0.89), nothing is touched: not a single bit.
    for (float amplitude : {0.05f, 0.5f, 0.889f}) {
        Limiter limiter(k_Rate, 2);
        std::vector<float> in = Sine(0.5f, amplitude), out = in;
        limiter.Process(out.data(), static_cast<int>(out.size() / 2));
        EXPECT_EQ(out, in) << amplitude;
        EXPECT_EQ(limiter.gain(), 1.0f) << amplitude;
    }
}

TEST(Limiter, APileUpStaysUnderFullScaleWithoutClipping) {
    struct Case {
        float amplitude;
        const char* what;
    };
    for (Case c :
         {Case{1.2f, "a little over"}, Case{3.0f, "three voices at full scale"}, Case{12.0f, "twelve at once"}}) {
        Limiter limiter(k_Rate, 2);
        // Quiet, then the pile-up starts at once: the hardest case for a limiter without look-ahead.
        std::vector<float> in = Sine(0.1f, 0.3f), loud = Sine(0.5f, c.amplitude);
        in.insert(in.end(), loud.begin(), loud.end());
        std::vector<float> out = in;
        float lowest = 1.0f, biggestStep = 0.0f, before = 1.0f;
        for (size_t f = 0; f < in.size() / 2; ++f) {
            limiter.Process(out.data() + f * 2, 1);
            lowest = std::min(lowest, limiter.gain());
            biggestStep = std::max(biggestStep, before - limiter.gain());
            before = limiter.gain();
        }
        EXPECT_LE(Peak(out), 0.98f) << c.what << ": never at full scale";
        EXPECT_LT(Peak(out), 1.0f) << c.what;
        // After the attack (2 ms; 20 ms is ten of them) the gain holds the peaks at the threshold.
        size_t settled = static_cast<size_t>((0.1f + 0.02f) * k_Rate) * 2;
        EXPECT_NEAR(Peak(out, settled), 0.89f, 0.005f) << c.what;
        EXPECT_NEAR(lowest, 0.89f / c.amplitude, 0.02f) << c.what;
        // Smooth: per sample the gain moves at most its attack share (1 - e^(-1 / 88.2)) of the way.
        EXPECT_LT(biggestStep, 0.0113f * (1.0f - 0.89f / c.amplitude) + 1e-4f) << c.what;
        // No hard clipping: the loud sine keeps its shape, no run of equal samples at the top.
        int flat = 0;
        for (size_t i = settled + 2; i < out.size(); i += 2)
            flat += out[i] == out[i - 2] && std::fabs(out[i]) > 0.85f;
        EXPECT_EQ(flat, 0) << c.what;
        // The quiet lead-in before the pile-up is untouched.
        size_t lead = static_cast<size_t>(0.1f * k_Rate) * 2;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(lead), in.begin())) << c.what;
    }
}

TEST(Limiter, TheGainComesBackToUnityOnceThePeaksAreGone) {
    Limiter limiter(k_Rate, 2);
    std::vector<float> loud = Sine(0.2f, 2.0f);
    limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
    ASSERT_LT(limiter.gain(), 0.5f);
    // The level falls over the release (0.15 s) from 2 towards the quiet wave's 0.2: under the
    // threshold after about 0.15 * ln(1.8 / 0.69), 0.14 s.
    std::vector<float> quiet = Sine(0.1f, 0.2f);
    limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
    EXPECT_LT(limiter.gain(), 1.0f) << "still recovering at 0.1 s";
    std::vector<float> more = Sine(0.1f, 0.2f);
    limiter.Process(more.data(), static_cast<int>(more.size() / 2));
    EXPECT_EQ(limiter.gain(), 1.0f) << "back by 0.2 s";
    std::vector<float> in = Sine(0.2f, 0.5f), out = in;
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    EXPECT_EQ(out, in) << "unity again: unchanged";
}

/// What SDL's disk driver wrote while `play` ran on a mixer with the limiter on or off: stereo floats.
std::vector<float> Record(bool limit, int voices, float volume, const std::shared_ptr<engine::AudioClip>& clip) {
    std::string file = (std::filesystem::temp_directory_path() /
                        ("boomrush_limiter_" + std::to_string(::getpid()) + (limit ? "_on" : "_off") + ".raw"))
                           .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        engine::MixerDevice device(false, limit);
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.driverName(), "disk");
        EXPECT_EQ(device.limiter() != nullptr, limit);
        for (int v = 0; v < voices; ++v) {
            device.SetVolume(v, volume);
            device.Play(v, *clip, false);
        }
        // The disk driver mixes in real time; the clip is 0.3 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    // From the first sound on: the two runs start the clip at the start of some buffer.
    auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    return {first, samples.end()};
}

/// 0.3 s of a 16-bit stereo tone at `amplitude` (of 32767), starting at its peak so it is heard at once.
std::shared_ptr<engine::AudioClip> Tone(int amplitude) {
    int frames = static_cast<int>(0.3 * k_Rate);
    std::vector<std::int16_t> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i) * 2] = s[static_cast<size_t>(i) * 2 + 1] =
            static_cast<std::int16_t>(std::lround(amplitude * std::cos(2.0 * 3.14159265358979 * 300.0 * i / k_Rate)));
    return engine::AudioClip::Create("tone", k_Rate, 2, std::move(s));
}

TEST(LimitedMix, AQuietVoiceIsWrittenAsTodayAndAPileUpNeverReachesFullScale) {
    // One voice at half volume: limited or not, the same floats, and within one 16-bit step of what
    // the 16-bit mixer made of it (sample * 64 / 128, cut towards zero).
    auto quiet = Tone(16000);
    std::vector<float> on = Record(true, 1, 0.5f, quiet), off = Record(false, 1, 0.5f, quiet);
    size_t n = static_cast<size_t>(0.25 * k_Rate) * 2;
    ASSERT_GE(on.size(), n);
    ASSERT_GE(off.size(), n);
    EXPECT_TRUE(std::equal(on.begin(), on.begin() + static_cast<long>(n), off.begin())) << "sample for sample";
    const auto& source = quiet->data();
    int worst = 0;
    for (size_t i = 0; i < n; ++i) {
        int today = source[i] * 64 / 128;
        worst = std::max(worst, std::abs(static_cast<int>(std::lround(on[i] * 32768.0f)) - today));
    }
    EXPECT_LE(worst, 1);

    // Eight voices of a loud tone at full volume: the plain sum goes far past full scale, the limited
    // one never gets there.
    auto loud = Tone(26000);
    std::vector<float> limited = Record(true, 8, 1.0f, loud), plain = Record(false, 8, 1.0f, loud);
    ASSERT_GE(limited.size(), n);
    EXPECT_GT(Peak(plain, 0, n), 5.0f);
    EXPECT_LT(Peak(limited), 1.0f);
    EXPECT_LE(Peak(limited), 0.98f);
}

} // namespace
