/*
 * Checks how a settings record travels through the preference store as JSON text under one key:
 * the exact text written, the defaults given for an absent or unreadable value, and the error
 * lines that come with them. The tests build a fresh world with its own store, write through the
 * utility or straight into the store, then compare the record read back and often the stored text
 * too. Writing straight into the store brings in text that the utility would not produce.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Core/Data/AudioSettings.h"
#include "game/Core/Utils/PlayerPrefsUtils.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using RizevOderer::Core::AudioSettings;
using RizevOderer::Core::PlayerPrefsUtils;

namespace {
constexpr const char* k_Key = "AudioSettings";

// The base world is constructed before this member, so the store can be added to it right in the
// initialiser.
struct PrefsWorld : testing_support::TestWorld {
    engine::PreferenceStore& store = world.AddSystem<engine::PreferenceStore>();
};
} // namespace

TEST(PlayerPrefsUtils, AnAbsentKeyReadsAsTheRecordsDefaults) {
    PrefsWorld w;
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), (AudioSettings{true, true, 0.25f}));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(PlayerPrefsUtils, RecordsAreStoredAsCompactJsonInMemberOrderAndReadBack) {
    struct Case {
        AudioSettings settings;
        const char* text;
    } cases[] = {
        {{}, R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})"},
        {{false, true, 0.2f}, R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.2})"},
        {{true, false, 1.0f}, R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":1.0})"},
    };
    PrefsWorld w;
    for (auto& c : cases) {
        EXPECT_TRUE(PlayerPrefsUtils::Write(k_Key, c.settings));
        EXPECT_EQ(w.store.GetString(k_Key), std::optional<std::string>(c.text));
        EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), c.settings) << c.text;
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// Text that is no JSON object at all gives a record of defaults, while a readable object loses
// just its bad members: with EnableMusic false, EnableSfx 0 and MasterVolume 0.5, the false and
// the 0.5 are kept and EnableSfx falls back to true.
TEST(PlayerPrefsUtils, BadStoredTextGivesEachBadMemberItsDefaultWithOneErrorLine) {
    struct Case {
        const char* text;
        AudioSettings expected;
        const char* named;
    } cases[] = {
        {"not json", {true, true, 0.25f}, "invalid JSON"},
        {"", {true, true, 0.25f}, "invalid JSON"},
        {R"({"EnableMusic":false})", {false, true, 0.25f}, "EnableSfx: missing; MasterVolume: missing"},
        {R"({"EnableMusic":false,"EnableSfx":0,"MasterVolume":0.5})", {false, true, 0.5f}, "EnableSfx: expected"},
        {R"({"EnableMusic":"yes","EnableSfx":false,"MasterVolume":"loud"})", {true, false, 0.25f}, "MasterVolume"},
        {R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":1e300})", {false, false, 0.25f}, "out of range"},
        {R"([false,false,0.5])", {true, true, 0.25f}, "expected a JSON object"},
    };
    for (auto& c : cases) {
        // Each case gets its own world, and the count of one below relies on the error log
        // starting empty with it.
        PrefsWorld w;
        w.store.SetString(k_Key, c.text);
        EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), c.expected) << c.text;
        auto errors = engine::Log::Errors();
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find("'AudioSettings'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(std::string("'") + c.text + "'"), std::string::npos) << "quotes the stored text";
        EXPECT_EQ(w.store.GetString(k_Key), std::optional<std::string>(c.text)) << "a read never writes";
    }
}

TEST(PlayerPrefsUtils, ANumberStoredUnderTheKeyIsReportedAndReadsAsDefaults) {
    PrefsWorld w;
    w.store.SetInt(k_Key, 7);
    EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), AudioSettings{});
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0],
              "Preference store: 'AudioSettings' holds type 'int' with integer 7, which cannot "
              "be read as a string; read as absent");
    EXPECT_EQ(w.store.GetInt(k_Key), std::optional<int>(7));
}

// JSON has no number for NaN or the infinities, so such a record could not be read back. Write
// returns false and the record stored just before stays readable.
TEST(PlayerPrefsUtils, ARecordThatWouldNotReadBackWholeIsNotWrittenOverAGoodOne) {
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        PrefsWorld w;
        ASSERT_TRUE(PlayerPrefsUtils::Write(k_Key, AudioSettings{false, false, 0.5f}));
        EXPECT_FALSE(PlayerPrefsUtils::Write(k_Key, AudioSettings{true, true, bad}));
        EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), (AudioSettings{false, false, 0.5f}));
        // The refusal may stand anywhere among the error lines; how many there are is not fixed
        // here.
        bool refused = false;
        for (auto& e : engine::Log::Errors())
            refused = refused || e.find("'AudioSettings' kept as stored") != std::string::npos;
        EXPECT_TRUE(refused);
    }
}

TEST(PlayerPrefsUtils, ClearDeletesTheKey) {
    PrefsWorld w;
    PlayerPrefsUtils::Write(k_Key, AudioSettings{false, false, 0.5f});
    PlayerPrefsUtils::Clear(k_Key);
    EXPECT_FALSE(w.store.HasKey(k_Key));
    EXPECT_EQ(PlayerPrefsUtils::Read<AudioSettings>(k_Key), AudioSettings{});
}
