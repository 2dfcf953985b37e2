/*
 * Checks the synthesiser from a registered recipe to the finished clip. Recipes are registered
 * under a name in a table shared by the process, so each test registers names of its own. The
 * longest test bypasses that table and renders one recipe whole and in windows, since both ways
 * have to give identical samples.
 */
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::ClipSynth;

namespace {

/// A recipe of the test's own: one noisy tone, so that its seeded noise shows in the samples.
ClipSynth::Recipe Beep(double seconds, float peak) {
    return {seconds,
            [seconds](ClipSynth::Span b) {
                // The generator is made anew with a fixed seed on every call. Kept outside the
                // lambda, it would carry its state from one render into the next, and equal
                // recipes would give different samples.
                ClipSynth::Noise n{5};
                ClipSynth::Tone(b, 0, seconds, 440, 440, 0.6f, ClipSynth::Wave::Square, 3);
                ClipSynth::Hiss(b, n, 0, seconds, 0.3f, 2, 3000, 3000);
            },
            peak};
}

TEST(ClipSynth, RegisteredRecipeBecomesAMonoClipScaledToItsPeak) {
    ClipSynth::Register("test-beep", Beep(0.5, 0.5f));
    auto names = ClipSynth::PresetNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "test-beep"), names.end());
    auto clip = ClipSynth::Create("test-beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "test-beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), ClipSynth::k_SampleRate);
    EXPECT_EQ(clip->samples(), static_cast<size_t>(0.5 * ClipSynth::k_SampleRate));
    int peak = 0;
    for (auto s : clip->data())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half of full scale is 16383.5, which lround takes away from zero to 16384. The recipe's own
    // levels, 0.6 and 0.3, only set the mix, as the result is scaled to the peak.
    EXPECT_EQ(peak, static_cast<int>(std::lround(0.5 * 32767.0)));
}

TEST(ClipSynth, SameRecipeGivesTheSameSamplesAndARegistrationReplacesTheOld) {
    ClipSynth::Register("test-again", Beep(0.3, 0.8f));
    auto a = ClipSynth::Create("test-again");
    auto b = ClipSynth::Create("test-again");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->data(), b->data());
    // Equal samples, yet two clips: every Create builds a new object.
    EXPECT_NE(a.get(), b.get());
    ClipSynth::Register("test-again", Beep(0.1, 0.8f));
    // 2205 samples instead of the 6615 of the first recipe.
    EXPECT_EQ(ClipSynth::Create("test-again")->samples(), static_cast<size_t>(0.1 * ClipSynth::k_SampleRate));
}

TEST(ClipSynth, ALongRecipeMadeInWindowsOnSeveralThreadsGivesTheSameSamples) {
    // Notes and noises across every window border, some wrapping round the end, as in a music loop.
    const double seconds = 3.0;
    auto fill = [seconds](ClipSynth::Span b) {
        // Snare, Hat and Hiss draw from this one generator in turn, so a sound outside the window
        // must still leave it in the same state, or later noises would differ between windows.
        ClipSynth::Noise n{17};
        // Nine rounds, from 0 to 2.96 s. The last tone would end at 3.56 s, so 0.56 s of it wraps
        // round to the start.
        for (double at = 0; at < seconds; at += 0.37) {
            ClipSynth::Tone(b, at, 0.6, 300 + at * 50, 200, 0.3f, ClipSynth::Wave::Square, 4, 0.004, true);
            ClipSynth::Snare(b, n, at + 0.1, 0.2f, true);
            ClipSynth::Hat(b, n, at + 0.2, 0.1f, true);
        }
        ClipSynth::Hiss(b, n, 2.5, 1.0, 0.4f, 1, 4000, 300, false, 0.01, true);
        ClipSynth::Tone(b, 0, seconds, 110, 110, 0.2f, ClipSynth::Wave::Triangle, 0.2);
    };
    // In a shorter clip the comparison below could pass without any windows being used.
    ASSERT_GE(seconds, ClipSynth::k_WindowedSeconds);
    auto whole = ClipSynth::Render({seconds, fill, 0.8f, false});
    auto windowed = ClipSynth::Render({seconds, fill, 0.8f, true});
    ASSERT_EQ(whole.size(), ClipSynth::Frames(seconds));
    EXPECT_EQ(windowed, whole);
    // A window alone holds its own samples and leaves the rest silent.
    ClipSynth::Buffer all(ClipSynth::Frames(seconds), 0.0f), part(all.size(), 0.0f);
    fill(all);
    // Of 66150 frames the window covers 22050 up to, but not including, 33075.
    const size_t from = all.size() / 3, to = all.size() / 2;
    fill(ClipSynth::Span(part, from, to));
    EXPECT_TRUE(std::equal(part.begin() + from, part.begin() + to, all.begin() + from));
    EXPECT_TRUE(std::all_of(part.begin(), part.begin() + from, [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(part.begin() + to, part.end(), [](float v) { return v == 0.0f; }));
}

TEST(ClipSynth, UnknownPresetIsAnError) {
    engine::Log::Clear();
    engine::Log::SetEcho(false);
    EXPECT_FALSE(ClipSynth::Create("kazoo"));
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "ClipSynth: no preset named 'kazoo'");
    engine::Log::SetEcho(true);
}

} // namespace
