#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// The bot races the fixture level `name` (tests/data/levels) as a player's own level, to its results.
nlohmann::json RaceFixture(const std::string& name) {
    std::string data = testing_support::MakeTempDir("boomrush-stacked");
    fs::create_directories(fs::path(data) / "levels");
    fs::copy_file(fs::path(BOOMRUSH_TEST_DATA) / "levels" / (name + ".json"),
                  fs::path(data) / "levels" / (name + ".json"));
    auto r = RunBoomrush({"--headless", "--seed", "3", "--fixed-dt", "0.02", "--data-dir", data, "--level", name,
                          "--autoplay", "--until-results", "--summary"});
    fs::remove_all(data);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t start = r.out.rfind("\n{");
    return r.exitCode == 0 ? nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1))
                           : nlohmann::json::object();
}

// 150 speed gates and 150 coins placed on one spot, as repeated palette presses leave them, race like
// the same objects spread down the track: to a full results table, the player's run frame for frame alike.
TEST(StackedLevelE2E, ObjectsOnOneSpotRaceToTheResultsLikeSpreadOnes) {
    nlohmann::json stacked = RaceFixture("StackedPickups");
    nlohmann::json spread = RaceFixture("SpreadPickups");
    for (const nlohmann::json* s : {&stacked, &spread}) {
        ASSERT_TRUE(s->contains("race")) << s->dump();
        EXPECT_EQ((*s)["errors"], 0);
        EXPECT_EQ((*s)["level"]["spawnables"], 300);
        EXPECT_EQ((*s)["race"]["finished"], true);
        EXPECT_EQ((*s)["race"]["outcome"], "won");
        EXPECT_EQ((*s)["race"]["results"].size(), 30u);
    }
    EXPECT_EQ(stacked["race"]["playerFinishTime"], spread["race"]["playerFinishTime"]);
    EXPECT_EQ(stacked["frames"], spread["frames"]);
}

} // namespace
