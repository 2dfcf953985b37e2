/*
 * Checks which obstacles and how many opponents a race level has, and where the starting grid puts
 * those opponents. The level rules are compared with a table of levels. The grid takes its
 * randomness from a scripted source, so a test can fix each draw and also read back which draws
 * were asked for and in what order. That order is part of what is tested: a row size, the draws
 * for that row's opponents, then the gap to the next row.
 */
#include "game/Runner/RaceLevelRules.h"
#include "game/Runner/StartingGrid.h"
#include "tests/game/Runner/ScriptedRaceRandom.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;

namespace {

struct LevelCase {
    int level;
    int enemies;
    bool giants;
    bool crate;
    int explosives;
    bool fences;
    bool bridge;
    bool tutorial;
};

TEST(RaceLevelRules, ContentByLevel) {
    // Several neighbouring levels sit on either side of a change: fences start at 2, giants at 3
    // and the crate at 4, while the bridge is present at 66 and 120 but not at 65 or 121. From
    // level 6 on, the explosives in these rows equal one per five opponents, rounded down: 11 give
    // 2 and 29 give 5.
    const LevelCase cases[] = {
        {1, 8, false, false, 0, false, false, true}, {2, 8, false, false, 0, true, false, false},
        {3, 9, true, false, 0, true, false, false},  {4, 9, true, true, 0, true, false, false},
        {6, 10, true, true, 2, true, true, false},   {7, 10, true, true, 2, true, false, false},
        {10, 11, true, true, 2, true, true, false},  {63, 29, true, true, 5, true, false, false},
        {65, 29, true, true, 5, true, false, false}, {66, 29, true, true, 5, true, true, false},
        {120, 29, true, true, 5, true, true, false}, {121, 29, true, true, 5, true, false, false},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        int n = RaceLevelRules::EnemyCount(c.level);
        EXPECT_EQ(n, c.enemies);
        EXPECT_EQ(RaceLevelRules::HasGiants(c.level), c.giants);
        EXPECT_EQ(RaceLevelRules::HasCrate(c.level), c.crate);
        // The count just computed is passed on, so a wrong number of opponents can show up here as
        // well.
        EXPECT_EQ(RaceLevelRules::ExplosiveCount(c.level, n), c.explosives);
        EXPECT_EQ(RaceLevelRules::HasFences(c.level), c.fences);
        EXPECT_EQ(RaceLevelRules::HasBridge(c.level), c.bridge);
        EXPECT_EQ(RaceLevelRules::ShowsTutorial(c.level), c.tutorial);
    }
}

TEST(RaceLevelRules, NoExplosivesWithFewerThanFiveOpponents) {
    EXPECT_EQ(RaceLevelRules::ExplosiveCount(120, 4), 0);
    EXPECT_EQ(RaceLevelRules::ExplosiveCount(120, 5), 1);
    // Enough opponents are not sufficient: at level 4 even 29 of them bring no explosives.
    EXPECT_EQ(RaceLevelRules::ExplosiveCount(4, 29), 0);
}

// Collects the spots in the order the grid reports them, which the tests rely on when they check
// by index.
std::vector<StartingSpot> Lay(const StartingGrid& grid, race_tests::ScriptedRaceRandom& draws) {
    std::vector<StartingSpot> spots;
    grid.Lay(draws, [&](const StartingSpot& s) { spots.push_back(s); });
    return spots;
}

TEST(StartingGrid, RowsWithFixedDraws) {
    StartingGrid grid;
    grid.level = 1;
    grid.enemyCount = 8;
    grid.maxEnemiesPerRow = 3;
    grid.maxRowSpaceBetweenGroups = 1;
    grid.zValueBetweenRows = 5;
    grid.xMaxValue = 4;
    race_tests::ScriptedRaceRandom draws;
    // Row sizes 3, 1, 3, 3 (the last cut to one) with one-spacing gaps in between.
    draws.integers = {3, 1, 1, 1, 3, 1, 3, 1};
    draws.reals = {-4, -1, 0, 2, 4, 3, 1, -2};
    auto spots = Lay(grid, draws);
    ASSERT_EQ(spots.size(), 8u);
    // Places within a row are 1 apart, and a new row starts the drawn gap times 5 after the
    // previous row's first place: 10, 15, 20, 25.
    const float expectZ[] = {10, 11, 12, 15, 20, 21, 22, 25};
    const float expectX[] = {-4, -1, 0, 2, 4, 3, 1, -2};
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(spots[i].id, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(spots[i].z, expectZ[i]) << i;
        EXPECT_FLOAT_EQ(spots[i].x, expectX[i]) << i;
        EXPECT_FALSE(spots[i].giant);
    }
    // Below level 3 no giant draw is made: only the x draw per opponent.
    EXPECT_EQ(draws.asked.front(), "int 1..3");
    EXPECT_EQ(draws.asked[1], "real");
    // Index 0 is the row size and 1 to 3 are the x draws of its three opponents, so the gap comes
    // fifth.
    EXPECT_EQ(draws.asked[4], "int 1..1");
}

TEST(StartingGrid, NextRowCountsFromTheFirstPlaceOfThePrevious) {
    StartingGrid grid;
    grid.level = 120;
    grid.enemyCount = 5;
    grid.maxEnemiesPerRow = 4;
    grid.maxRowSpaceBetweenGroups = 3;
    grid.zValueBetweenRows = 4;
    race_tests::ScriptedRaceRandom draws;
    draws.integers = {4, 3, 2, 1};
    // Giant draw, then x, for each: 0.2 is a giant, 0.21 is not.
    draws.reals = {0.2f, 0, 0.21f, 0, 1.0f, 0, 0.0f, 0, 0.5f, 0};
    auto spots = Lay(grid, draws);
    ASSERT_EQ(spots.size(), 5u);
    EXPECT_FLOAT_EQ(spots[3].z, 13.0f);
    // 10 + 4 × 3: the row of four spans 10..13, but the next starts 12 after 10.
    EXPECT_FLOAT_EQ(spots[4].z, 22.0f);
    const bool giants[] = {true, false, false, true, false};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(spots[i].giant, giants[i]) << i;
}

TEST(StartingGrid, EmptyFieldsAndBadRowSizes) {
    race_tests::ScriptedRaceRandom draws;
    StartingGrid grid;
    grid.enemyCount = 0;
    EXPECT_TRUE(Lay(grid, draws).empty());
    // An empty field must not use up any draws.
    EXPECT_TRUE(draws.asked.empty());
    // A row size below 1 in the data still places everyone, one per row, instead of looping forever.
    grid.enemyCount = 3;
    grid.maxEnemiesPerRow = 0;
    grid.maxRowSpaceBetweenGroups = 1;
    grid.zValueBetweenRows = 2;
    auto spots = Lay(grid, draws);
    ASSERT_EQ(spots.size(), 3u);
    // Each opponent has its own row, 1 × 2 after the last: 10, 12, 14.
    EXPECT_FLOAT_EQ(spots[2].z, 14.0f);
}

} // namespace
