#include "tests/e2e/BotRun.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

using bot_e2e::RaceArgs;
using bot_e2e::ReadFile;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

// The start button of the menu and the results button of the race on the 540 x 960 screen.
constexpr const char* k_MenuStartTap = " 270 130 Began\n";
constexpr const char* k_NextTap = " 270 50 Began\n";

TEST(PlayThrough, StartUpMenuTwoBotRacesAndTheStoreAfterwards) {
    Scratch s;
    {
        engine::PreferenceStore store(s.dir());
        ASSERT_TRUE(store.SetString("PlayerName", "Tester"));
    }
    std::string recording = s.Path("touches.txt");
    // From the start-up scene: the first menu (level 1) starts the race by itself; the bot then
    // presses the results button, the menu's start button, and plays the second race.
    auto r = RunBoomrush(
        RaceArgs(s, {"--scene", "Startup", "--autoplay", "--until-results", "--races", "2", "--record", recording}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto summary = bot_e2e::Summary(r);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_EQ(summary["scene"], "RunnerLevelEditor");
    EXPECT_EQ(summary["errors"], 0) << r.err;
    const auto& race = summary["race"];
    ASSERT_TRUE(race["finished"].get<bool>());
    EXPECT_EQ(race["results"].size(), race["opponents"].get<size_t>() + 1);
    int playerRows = 0;
    for (const auto& row : race["results"])
        if (row["player"].get<bool>()) {
            ++playerRows;
            EXPECT_EQ(row["name"], "Tester");
        }
    EXPECT_EQ(playerRows, 1);

    std::string touches = ReadFile(recording);
    EXPECT_NE(touches.find(k_NextTap), std::string::npos) << "results button never pressed:\n" << touches;
    EXPECT_NE(touches.find(k_MenuStartTap), std::string::npos) << "menu start never pressed:\n" << touches;

    engine::PreferenceStore store(s.dir());
    // Every race start stores 120; a first place adds one.
    int level = store.GetInt("Level").value_or(-1);
    EXPECT_TRUE(level == 120 || level == 121) << level;
    EXPECT_EQ(level, summary["prefs"]["Level"].get<int>());
    int destroyed = store.GetInt("Destroyed").value_or(0);
    EXPECT_GE(destroyed, race["knockedOut"].get<int>()) << "both races' knock-outs add up";
    EXPECT_EQ(destroyed, summary["prefs"]["Destroyed"].get<int>());
    EXPECT_EQ(store.GetString("PlayerName").value_or(""), "Tester");
}

} // namespace
