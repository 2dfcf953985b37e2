/*
 * Checks the synthesised sounds of the game: that the presets are complete, loud enough, fitting
 * in length, distinct and exactly repeatable. Each test registers the presets before it asks
 * ClipSynth for a clip by name. Brightness and Fingerprint reduce a clip to one number, the first
 * to compare how sounds come across, the second to notice a change in any sample. One test also
 * loads clips through the asset registry and compares them with clips made directly.
 */
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "game/Content/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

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
    // Equal counts, together with finding each row's name below, mean that a new preset fails here
    // until it gets a row.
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
        // When a loop restarts, the first sample follows the last, and a large step between them
        // would be heard as a click.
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
        // Samples below a twentieth of the peak are left out, so a long faint tail cannot dilute
        // the rate: with a peak of 20000, those under 1000 do not count.
        if (std::abs(static_cast<int>(clip.data()[i])) < peak / 20) continue;
        ++loud;
        if ((clip.data()[i] < 0) != (clip.data()[i - 1] < 0)) ++crossings;
    }
    // 50 crossings within a tenth of a second of loud samples give 500. The multiplication is done
    // in double, so nothing is cut off, and an empty clip returns 0 instead of dividing by zero.
    return loud ? crossings * static_cast<double>(ClipSynth::k_SampleRate) / loud : 0.0;
}

TEST(GameSounds, AHitAKnockOutAndAMissSoundApart) {
    GameSounds::Register();
    auto hit = ClipSynth::Create("hit"), knockOut = ClipSynth::Create("knock-out"), miss = ClipSynth::Create("miss");
    ASSERT_TRUE(hit && knockOut && miss);
    // A short crack, a longer ding, a dull thud far darker than either.
    EXPECT_LT(hit->length(), miss->length());
    EXPECT_LT(miss->length(), knockOut->length());
    // The factor of 3 asks for a clear difference, not just a measurable one.
    EXPECT_LT(Brightness(*miss) * 3, Brightness(*hit));
    EXPECT_LT(Brightness(*miss) * 3, Brightness(*knockOut));
}

/// FNV-1a over the samples' bytes, low byte first.
std::uint64_t Fingerprint(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::int16_t s : samples) {
        // Made unsigned before the shift, so the sign is not dragged into the high byte: -2
        // becomes 0xfffe and gives fe, then ff. Taking the bytes by value keeps the result
        // independent of the machine's byte order.
        auto u = static_cast<std::uint16_t>(s);
        for (std::uint8_t byte : {static_cast<std::uint8_t>(u & 0xff), static_cast<std::uint8_t>(u >> 8)}) {
            // The xor comes before the multiplication; the other order is plain FNV-1 and would
            // not match the table.
            h ^= byte;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

TEST(GameSounds, EveryPresetMakesTheSamplesItAlwaysMade) {
    // Taken when the recipes last changed on purpose; a change that means to keep the sounds (a faster
    // synthesiser, another thread) must keep these.
    struct Known {
        // samples is compared apart from the fingerprint, so a failure shows whether the length
        // changed or only the content.
        const char* name;
        size_t samples;
        std::uint64_t fingerprint;
    };
    const Known table[] = {
        {"cannon-shot", 12127, 0xf9459cbf63bdd3aaull}, {"chime", 30869, 0x53beaabdfd251b15ull},
        {"click", 1102, 0x5da6604f2c19ed6bull},        {"coin", 9922, 0xbf7e16c22c31e8f9ull},
        {"crunch", 9922, 0x38ce2aaa9842bfd1ull},       {"drum-roll", 48510, 0xd7a433f4d6eefee4ull},
        {"explosion", 33075, 0xbef13d67cea50c23ull},   {"hit", 6615, 0x31eb923f66e090c2ull},
        {"key", 13230, 0x1e91f2be82461405ull},         {"knock-out", 16537, 0x94d004934e04e2c4ull},
        {"menu-music", 176400, 0x8b5ab7f4d2bacdfbull}, {"miss", 7717, 0x8994e4f9f6bd8079ull},
        {"race-music", 282240, 0x9694725b03751089ull}, {"whoosh", 13230, 0x515ee67be88da0c1ull},
    };
    GameSounds::Register();
    ASSERT_EQ(ClipSynth::PresetNames().size(), std::size(table));
    for (const Known& k : table) {
        auto clip = ClipSynth::Create(k.name);
        ASSERT_TRUE(clip) << k.name;
        EXPECT_EQ(clip->data().size(), k.samples) << k.name;
        // A single sample off by one is enough to fail. After an intended change to a recipe, both
        // numbers of its row have to be taken again.
        EXPECT_EQ(Fingerprint(clip->data()), k.fingerprint) << k.name;
    }
}

TEST(GameSounds, AClipFileMadeInTheBackgroundHasTheSamplesOfOneMadeAtOnce) {
    GameSounds::Register();
    engine::RegisterAudioTypes();
    engine::Log::SetEcho(false);
    {
        engine::World world;
        world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{true, true});
        auto& assets = world.AddSystem<engine::AssetRegistry>(BOOMRUSH_CONTENT_DIR);
        const std::pair<const char*, const char*> files[] = {
            {"audio/race-music.json", "race-music"},
            {"audio/Explosion.json", "explosion"},
            {"audio/CannonShot.json", "cannon-shot"},
        };
        for (const auto& [file, preset] : files) {
            auto clip = assets.Load<engine::AudioClip>(file);
            ASSERT_TRUE(clip) << file;
            auto direct = ClipSynth::Create(preset);
            ASSERT_TRUE(direct) << file;
            // samples() has to be asked before data(): once the data has been fetched, the check
            // could no longer show that the length is known in advance.
            EXPECT_EQ(clip->samples(), direct->samples()) << file << ": known before it is made";
            EXPECT_EQ(clip->data(), direct->data()) << file;
        }
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
    engine::Log::SetEcho(true);
}

TEST(GameSounds, SamePresetGivesTheSameSamples) {
    GameSounds::Register();
    auto a = ClipSynth::Create("explosion");
    auto b = ClipSynth::Create("explosion");
    EXPECT_EQ(a->data(), b->data());
    // Two separate clips, so the equal samples come from making the sound twice and not from
    // handing out the same object.
    EXPECT_NE(a.get(), b.get());
}

} // namespace
