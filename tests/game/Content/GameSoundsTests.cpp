#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "game/Content/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::ClipSynth;

namespace {

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(GameSounds, EveryPresetIsAnAudibleMonoClipOfAFittingLength) {
    GameSounds::Register();
    const auto names = ClipSynth::PresetNames();
    const Expected table[] = {
        {"click", 0.02, 0.1},      {"coin", 0.2, 0.8},    {"key", 0.2, 0.8},     {"explosion", 0.8, 2.5},
        {"cannon-shot", 0.2, 1.0}, {"whoosh", 0.3, 1.0},  {"chime", 0.5, 2.0},   {"drum-roll", 1.0, 3.0},
        {"crunch", 0.2, 0.8},      {"menu-music", 6, 20}, {"race-music", 6, 20}, {"hit", 0.15, 0.5},
        {"knock-out", 0.4, 1.0},   {"miss", 0.2, 0.6},
    };
    ASSERT_EQ(names.size(), std::size(table));
    for (const Expected& e : table) {
        ASSERT_NE(std::find(names.begin(), names.end(), e.name), names.end()) << e.name;
        auto clip = ClipSynth::Create(e.name);
        ASSERT_TRUE(clip) << e.name;
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), ClipSynth::k_SampleRate);
        EXPECT_GE(clip->length(), e.minSeconds) << e.name;
        EXPECT_LE(clip->length(), e.maxSeconds) << e.name;
        int peak = 0;
        for (auto s : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 15000) << e.name << " is loud enough";
        EXPECT_LT(peak, 32767) << e.name << " does not clip";
    }
}

TEST(GameSounds, MusicLoopsJoinWithoutAJump) {
    GameSounds::Register();
    for (const char* name : {"menu-music", "race-music"}) {
        auto clip = ClipSynth::Create(name);
        ASSERT_TRUE(clip);
        const auto& d = clip->data();
        int seam = std::abs(static_cast<int>(d.front()) - static_cast<int>(d.back()));
        EXPECT_LT(seam, 4000) << name << ": the last sample leads into the first";
    }
}

/// Sign changes per second over the loud part of a clip: how bright it sounds.
double Brightness(const engine::AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.data())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    int crossings = 0, loud = 0;
    for (size_t i = 1; i < clip.data().size(); ++i) {
        if (std::abs(static_cast<int>(clip.data()[i])) < peak / 20) continue;
        ++loud;
        if ((clip.data()[i] < 0) != (clip.data()[i - 1] < 0)) ++crossings;
    }
    return loud ? crossings * static_cast<double>(ClipSynth::k_SampleRate) / loud : 0.0;
}

TEST(GameSounds, AHitAKnockOutAndAMissSoundApart) {
    GameSounds::Register();
    auto hit = ClipSynth::Create("hit"), knockOut = ClipSynth::Create("knock-out"), miss = ClipSynth::Create("miss");
    ASSERT_TRUE(hit && knockOut && miss);
    // A short crack, a longer ding, a dull thud far darker than either.
    EXPECT_LT(hit->length(), miss->length());
    EXPECT_LT(miss->length(), knockOut->length());
    EXPECT_LT(Brightness(*miss) * 3, Brightness(*hit));
    EXPECT_LT(Brightness(*miss) * 3, Brightness(*knockOut));
}

TEST(GameSounds, SamePresetGivesTheSameSamples) {
    GameSounds::Register();
    auto a = ClipSynth::Create("explosion");
    auto b = ClipSynth::Create("explosion");
    EXPECT_EQ(a->data(), b->data());
    EXPECT_NE(a.get(), b.get());
}

} // namespace
