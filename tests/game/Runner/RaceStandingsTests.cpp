#include "game/Runner/RaceStandings.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;

namespace {

struct Field {
    std::vector<StandingsRunner> runners;
    std::vector<EnemyInformation> records;
    /// Opponents 1..n at the given z values.
    explicit Field(const std::vector<float>& zs) {
        for (size_t i = 0; i < zs.size(); ++i) {
            runners.push_back({static_cast<int>(i) + 1, zs[i]});
            records.emplace_back(static_cast<int>(i) + 1);
        }
        RaceStandings::SortByDistance(runners);
    }
    StandingsOutcome Pass(float playerZ, float finish = -1.0f) const {
        return RaceStandings::Pass(playerZ, runners, records, finish);
    }
};

std::vector<float> Spread(int n, float from, float step) {
    std::vector<float> zs;
    for (int i = 0; i < n; ++i)
        zs.push_back(from + step * static_cast<float>(i));
    return zs;
}

TEST(RaceStandings, PlayerAheadOfEveryone) {
    Field f({30, 50, 40});
    auto out = f.Pass(100);
    ASSERT_TRUE(out.playerPosition);
    EXPECT_EQ(*out.playerPosition, 1);
    EXPECT_TRUE(out.playerLider);
    // The best opponent, now second, drives the leader marker.
    EXPECT_FLOAT_EQ(out.porcentajeEnemy, 50.0f / 500.0f);
    EXPECT_EQ(out.labels[0], std::optional<std::string>("2 nd"));
    EXPECT_EQ(out.labels[2], std::optional<std::string>("4 th"));
}

TEST(RaceStandings, PlayerBehindAllTwentyNine) {
    Field f(Spread(29, 10, 5));
    auto out = f.Pass(0);
    EXPECT_EQ(*out.playerPosition, 30);
    EXPECT_FALSE(out.playerLider);
    EXPECT_EQ(f.runners.front().id, 29);
    EXPECT_EQ(*out.labels[0], "1 st");
    EXPECT_EQ(*out.labels[1], "2 nd");
    EXPECT_EQ(*out.labels[2], "3 th");
    EXPECT_EQ(*out.labels[21], "22 th");
    EXPECT_FLOAT_EQ(out.porcentajeEnemy, f.runners.front().z / 500.0f);
}

TEST(RaceStandings, KnockedOutOpponentsHaveLeftTheList) {
    // 29 opponents of which two were removed from the race list: the player is last of 27.
    Field f(Spread(27, 10, 1));
    EXPECT_EQ(*f.Pass(0).playerPosition, 28);
}

TEST(RaceStandings, AllKnockedOut) {
    Field f({});
    auto out = f.Pass(42);
    EXPECT_EQ(*out.playerPosition, 1);
    EXPECT_FLOAT_EQ(out.porcentajeEnemy, 0.0f);
    EXPECT_TRUE(out.labels.empty());
}

TEST(RaceStandings, LevelOpponentStaysAhead) {
    Field f({20, 10});
    auto out = f.Pass(20);
    EXPECT_EQ(*out.playerPosition, 2);
    EXPECT_EQ(*out.labels[0], "1 st");
    EXPECT_EQ(*out.labels[1], "3 th");
}

TEST(RaceStandings, FinishedPlayerKeepsItsPlaceAndRecordsKeepLabels) {
    Field f({60, 10});
    f.records[0].finishTime = 30.0f; // opponent 1 crossed the line
    f.records[1].lastZ = 5.0f;       // still listed but already knocked out
    auto out = f.Pass(20, 41.0f);
    EXPECT_FALSE(out.playerPosition);
    EXPECT_FALSE(out.labels[0]);
    EXPECT_FALSE(out.labels[1]);
}

TEST(RaceStandings, OpponentsThatFinishedAndLeftTheListStillCountAheadOfTheRunningPlayer) {
    Field f({520, 200});
    f.records[0].finishTime = 27.0f; // crossed the line and runs on past it
    f.records.emplace_back(3);
    f.records.back().finishTime = 28.0f; // crossed the line, then knocked out there: no longer listed
    f.records.emplace_back(4);
    f.records.back().lastZ = 310.0f; // knocked out before the line: no place
    auto out = f.Pass(250);
    ASSERT_TRUE(out.playerPosition);
    EXPECT_EQ(*out.playerPosition, 3);
    EXPECT_FALSE(out.playerLider);
    EXPECT_EQ(*out.labels[1], "4 th");
    // Without that finish the player is second.
    f.records[2].finishTime = -1.0f;
    out = f.Pass(250);
    EXPECT_EQ(*out.playerPosition, 2);
    EXPECT_EQ(*out.labels[1], "3 th");
}

TEST(RaceStandings, AnOpponentsRecordIsTheFirstWithItsId) {
    Field f({30, 20});
    // A second record with opponent 2's id: the first one (knocked out) decides.
    f.records[1].lastZ = 15.0f;
    f.records.emplace_back(2);
    auto out = f.Pass(0);
    EXPECT_EQ(*out.labels[0], "1 st");
    EXPECT_FALSE(out.labels[1]);
}

TEST(RaceStandings, AFieldOfThousandsGetsEveryPlace) {
    // 2,900 opponents, every third one of the first 300 finished and then left the list.
    Field f(Spread(2900, 1000, -0.25f));
    std::vector<StandingsRunner> listed;
    for (const StandingsRunner& r : f.runners)
        if (r.id > 300 || r.id % 3 != 0) listed.push_back(r);
    for (EnemyInformation& r : f.records)
        if (r.id <= 300 && r.id % 3 == 0) r.finishTime = 60.0f;
    f.runners = listed;
    ASSERT_EQ(f.runners.size(), 2800u);
    auto out = f.Pass(500);
    // 100 finished away ahead of everyone; 1,901 listed opponents are at z 500 or more (the last one
    // level with the player), so the player is 100 + 1,901 + 1.
    ASSERT_TRUE(out.playerPosition);
    EXPECT_EQ(*out.playerPosition, 2002);
    EXPECT_EQ(*out.labels[0], "101 th");
    EXPECT_EQ(*out.labels[1900], "2001 th");
    EXPECT_EQ(*out.labels[1901], "2003 th");
    EXPECT_EQ(*out.labels[2799], "2901 th");
}

TEST(RaceStandings, DisplayFade) {
    const float full = 10, start = 30;
    struct {
        float d, alpha;
    } cases[] = {{0, 1}, {9.9f, 1}, {10, 1}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {30.1f, 0}};
    for (auto c : cases)
        EXPECT_NEAR(RaceStandings::DisplayAlpha(c.d, full, start), c.alpha, 1e-5f) << c.d;
    EXPECT_FLOAT_EQ(RaceStandings::DisplayAlpha(5, 8, 8), 1.0f);
}

TEST(RaceStandings, BarMarkers) {
    // The fill itself is checked on the race's own bar (the image clamps it); here the marker maths.
    // A bar 800 wide at local x 0: the middle minus 2 units.
    EXPECT_FLOAT_EQ(RaceStandings::MarkerX(0.5f, 800, 0), -2.0f);
    EXPECT_FLOAT_EQ(RaceStandings::MarkerX(1.0f, 800, 100), 498.0f);
    EXPECT_FLOAT_EQ(RaceStandings::MarkerX(0.0f, 800, 0), -402.0f);
}

} // namespace
