// The end of a race as the player sees it through the real binary: the place of a win decided in the
// last stride, and the times of opponents that crossed the line long before the player.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

nlohmann::json LastSummary(const testing_support::RunResult& r) {
    size_t start = r.out.rfind("\n{");
    return nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

// Seed 31 at 30 frames a second: in the dash the player rams out the runner just ahead a frame before the
// line. The win is first (the only runner left is far behind) and raises the stored level.
TEST(RaceEnd, AWinDecidedInTheLastStrideIsFirstAndRaisesTheLevel) {
    Scratch s;
    auto r = RunBoomrush({"--headless", "--autoplay", "--until-results", "--summary", "--seed", "31", "--fixed-dt",
                          "0.0333333", "--data-dir", s.dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = LastSummary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    const auto& race = j["race"];
    EXPECT_EQ(race["outcome"], "won");
    EXPECT_EQ(race["playerPosition"], 1);
    const auto& rows = race["results"];
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0]["place"], "1.");
    EXPECT_EQ(rows[0]["name"], "Player");
    EXPECT_EQ(rows[0]["time"], "40.30");
    EXPECT_EQ(rows[0]["player"], true);
    EXPECT_EQ(rows[1]["place"], "2.");
    EXPECT_EQ(rows[1]["name"], "Pixl");
    EXPECT_EQ(rows[1]["time"], "51.27");
    EXPECT_EQ(j["prefs"]["Level"], 121);
}

// A built level shorter than the starting field the race manager lays out by itself (the shipped levels
// fit their fields to themselves): opponents cross its line within the first seconds or stand past it
// from the start. The table shows their real crossing times, and none below zero.
TEST(RaceEnd, AShortBuiltLevelShowsNoTimeBeforeTheCrossingOrTheStart) {
    Scratch s;
    std::filesystem::create_directories(s.dir() + "/levels");
    // 150 units long, with no race fit of its own.
    std::ofstream(s.dir() + "/levels/Short.json") << R"({"type": "LevelDefinition", "LevelLength": 150,
      "LevelLengthBufferStart": 5, "LevelLengthBufferEnd": 10, "LevelWidth": 10, "LevelThickness": 0.5,
      "TerrainMaterial": "materials/race/Sand.json", "StartPrefab": "templates/levels/StartLine.json",
      "EndPrefab": "templates/levels/FinishLine.json", "Spawnables": [
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 20] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 23] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 26] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 29] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 32] },
      { "SpawnablePrefab": "templates/levels/SpeedGate.json", "Position": [0, 0, 45] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [-2, 0, 60] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [2, 0, 60] },
      { "SpawnablePrefab": "templates/levels/SizeGate.json", "Position": [0, 0, 80] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 95] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 98] },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 101] },
      { "SpawnablePrefab": "templates/levels/Key.json", "Position": [0, 0, 125] } ]})";
    auto r = RunBoomrush({"--headless", "--seed", "3", "--fixed-dt", "0.02", "--level", "Short", "--until-results",
                          "--summary", "--data-dir", s.dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = LastSummary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    const auto& rows = j["race"]["results"];
    ASSERT_EQ(rows.size(), 30u);
    // Riko stood past the line from the start; the others crossed it within the first seconds, most of them
    // running on at other paces than their own since, and show the moment they crossed.
    const char* expected[][2] = {{"Riko", "0.00"},  {"Yeti", "1.04"}, {"Nemo|1", "1.07"},
                                 {"Turbo", "1.14"}, {"Coco", "1.24"}, {"Jinx.3", "1.90"},
                                 {"Vex", "3.14"},   {"Momo", "3.66"}, {"Quark", "3.82"}};
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(rows[k]["name"], expected[k][0]) << k;
        EXPECT_EQ(rows[k]["time"], expected[k][1]) << k;
    }
    for (const auto& row : rows) {
        std::string time = row["time"];
        if (time != "-.--") {
            EXPECT_NE(time[0], '-') << row.dump();
        }
    }
    EXPECT_EQ(rows[29]["name"], "Player");
    EXPECT_EQ(rows[29]["time"], "17.02");
}

} // namespace
