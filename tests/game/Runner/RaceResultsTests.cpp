/*
 * Checks how a race becomes a results table, on plain records without a world. FinishRaceTimes()
 * turns the runners still on the track into estimated finish times and, when told to, fixes the
 * player's place. The records are then sorted with EnemyInformationComparer, and
 * RaceResults::Refresh() lays them out around the player's row. The order matters: Refresh() is
 * given records that are already estimated and sorted, and a RaceResults object remembers between
 * refreshes whether a winner's row was written.
 */
#include "game/Runner/EnemyInformationComparer.h"
#include "game/Runner/RaceResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace RizevOderer::Runner;

namespace {

// In both fields -1 means "not set": a finish of -1 has no time yet, a lastZ of -1 was not knocked
// out. With both at -1 the record is still running.
EnemyInformation Record(int id, float finish, float lastZ) {
    EnemyInformation r(id);
    r.finishTime = finish;
    r.lastZ = lastZ;
    return r;
}

TEST(EnemyInformation, DefaultsAndNicknames) {
    EnemyInformation r(1);
    EXPECT_EQ(r.finishTime, -1.0f);
    EXPECT_EQ(r.lastZ, -1.0f);
    EXPECT_TRUE(r.isAlive);
    EXPECT_EQ(r.nickname, EnemyInformation::Nickname(1));
    std::set<std::string> names;
    // The set drops duplicates, so 31 entries at the end mean that no two of these ids share a
    // nickname. Id 32 only has to get some name.
    for (int id = 1; id <= 31; ++id) {
        std::string n = EnemyInformation::Nickname(id);
        EXPECT_GE(n.size(), 3u) << n;
        EXPECT_LE(n.size(), 8u) << n;
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 31u);
    EXPECT_FALSE(EnemyInformation::Nickname(32).empty());
    // rfind() with start 0 can match only at the beginning, so this is a prefix test and leaves
    // the text after "country: " open.
    EXPECT_EQ(r.ToString().rfind("id: 1, finishTime: -1, lastZ: -1, points: 0, country: ", 0), 0u);
}

TEST(EnemyInformationComparer, RankingOrder) {
    // Best to worst: finished by time, then still running, then knocked out with the furthest
    // first.
    std::vector<EnemyInformation> ordered = {Record(1, 40.2f, -1), Record(2, 41.0f, -1), Record(3, -1, -1),
                                             Record(4, -1, 300), Record(5, -1, 120)};
    // All 25 pairs are compared, both ways round and each record with itself. std::sort needs this
    // consistency: a comparer that put both a before b and b before a would break it.
    for (size_t i = 0; i < ordered.size(); ++i)
        for (size_t j = 0; j < ordered.size(); ++j) {
            int expect = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(EnemyInformationComparer::Compare(ordered[i], ordered[j]), expect) << i << " vs " << j;
        }
    // Equal distances tie even though the ids differ. std::sort may leave tied records in either
    // order, so a table should not rely on their sequence.
    EXPECT_EQ(EnemyInformationComparer::Compare(Record(1, -1, 50), Record(2, -1, 50)), 0);
    EXPECT_EQ(EnemyInformationComparer::Compare(Record(1, -1, -1), Record(2, -1, -1)), 0);
    // A finished record ranks by its time even if it was later knocked out.
    EXPECT_EQ(EnemyInformationComparer::Compare(Record(1, 50, 10), Record(2, -1, -1)), -1);
}

/// 29 records; the last `knocked` of them knocked out at decreasing z, the rest still running.
struct Race {
    std::vector<EnemyInformation> records;
    std::vector<ResultsRunner> runners;
    // Race(29, 3) keeps ids 1 to 26 running at z 101 to 126 with pace 10. Ids 27, 28 and 29 get
    // lastZ 373, 372 and 371 and no entry among the runners, so 27 is the furthest of the knocked
    // out.
    Race(int n, int knocked) {
        for (int id = 1; id <= n; ++id) {
            EnemyInformation r(id);
            if (id > n - knocked)
                r.lastZ = 400.0f - static_cast<float>(id);
            else
                runners.push_back({id, 100.0f + static_cast<float>(id), 10.0f});
            records.push_back(r);
        }
    }
};

TEST(RaceResults, EstimatesAndPlayerPlaceAfterLoss) {
    Race race(29, 3);
    int playerPosition = 12;
    // With true as the fifth argument the player's place is left alone; only the estimates are
    // filled in.
    RaceResults::FinishRaceTimes(race.records, race.runners, 20.0f, 500.0f, true, playerPosition);
    EXPECT_EQ(playerPosition, 12);
    // A second call, as after the loss routine's wait, fixes the player's place.
    RaceResults::FinishRaceTimes(race.records, race.runners, 23.0f, 500.0f, false, playerPosition);
    // 26 opponents are not knocked out and all rank ahead of the losing player: 26 + 1 = 27.
    EXPECT_EQ(playerPosition, 27);
    for (const auto& r : race.records)
        if (!r.knockedOut()) {
            // The second call replaces the first estimates, as these runners have no crossing of
            // their own. Opponent 1 goes from 20 + (500 - 101) / 10 = 59.9 to 23 + 39.9 = 62.9.
            EXPECT_NEAR(r.finishTime, 23.0f + (500.0f - (100.0f + static_cast<float>(r.id))) / 10.0f, 1e-3f);
        }
}

TEST(RaceResults, NoneKnockedOutPutsThePlayerLast) {
    Race race(29, 0);
    int playerPosition = 3;
    RaceResults::FinishRaceTimes(race.records, race.runners, 10.0f, 500.0f, false, playerPosition);
    EXPECT_EQ(playerPosition, 30);
}

TEST(EnemyInformation, OnlyTheFirstCrossingCountsAndAnEstimateStays) {
    EnemyInformation r(1);
    // The first crossing sets both times, and the second call must change neither.
    r.LineCrossed(30.0f);
    r.LineCrossed(31.0f);
    EXPECT_EQ(r.finishTime, 30.0f);
    EXPECT_EQ(r.crossingTime, 30.0f);
    // Crossing after the race ended: the estimate it got then stays, the crossing is still known.
    EnemyInformation late(2);
    late.finishTime = 45.0f;
    late.LineCrossed(46.5f);
    EXPECT_EQ(late.finishTime, 45.0f);
    EXPECT_EQ(late.crossingTime, 46.5f);
}

struct EstimateCase {
    const char* what;
    /// Race time of its crossing of the line; -1 = not crossed.
    float crossing;
    /// Where it is now; -1 = no longer in the race (knocked out or removed).
    float z;
    /// Where it was knocked out; -1 = not knocked out.
    float lastZ;
    float trackLength;
    float elapsed;
    float expected;
};

// Pace 10 everywhere: a runner that reached the line keeps the moment it did; one still on the track gets
// the time so far plus the rest of the track at that pace, never earlier than the start.
TEST(RaceResults, CrossedRunnersKeepTheirCrossingOthersGetAnEstimate) {
    // Worked through: at z 450 the estimate is 40 + (500 - 450) / 10 = 45; at 520 the rest is
    // negative, giving 40 - 2 = 38; at 345 on a track of 150 it would be 17 - 19.5 = -2.5, which
    // is raised to 0. Without a runner entry or a crossing there is nothing to estimate from, and
    // the time stays -1.
    const EstimateCase cases[] = {
        {"crossed, ran on faster than its pace", 30.0f, 620.0f, -1.0f, 500.0f, 40.0f, 30.0f},
        {"crossed, ran on at its pace", 30.0f, 600.0f, -1.0f, 500.0f, 40.0f, 30.0f},
        {"crossed, slowed", 30.0f, 550.0f, -1.0f, 500.0f, 40.0f, 30.0f},
        {"crossed, far past the line of a short level", 2.0f, 345.0f, -1.0f, 150.0f, 17.0f, 2.0f},
        {"crossed, then knocked out past the line", 30.0f, -1.0f, -1.0f, 500.0f, 40.0f, 30.0f},
        {"not crossed", -1.0f, 450.0f, -1.0f, 500.0f, 40.0f, 45.0f},
        {"not crossed, past the line's z", -1.0f, 520.0f, -1.0f, 500.0f, 40.0f, 38.0f},
        {"never crossed, stood past a short level's line from the start", -1.0f, 345.0f, -1.0f, 150.0f, 17.0f, 0.0f},
        {"knocked out", -1.0f, -1.0f, 300.0f, 500.0f, 40.0f, -1.0f},
        {"removed without a knock-out", -1.0f, -1.0f, -1.0f, 500.0f, 40.0f, -1.0f},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyInformation r(1);
        if (c.crossing != -1.0f) r.LineCrossed(c.crossing);
        r.lastZ = c.lastZ;
        // Record 2 is an ordinary runner beside the one under test, so the runner list is not
        // empty even when the tested opponent has left the race.
        std::vector<EnemyInformation> records = {r, Record(2, -1, -1)};
        std::vector<ResultsRunner> runners = {{2, 100.0f, 10.0f}};
        if (c.z != -1.0f) runners.push_back({1, c.z, 10.0f});
        int pos = 4;
        RaceResults::FinishRaceTimes(records, runners, c.elapsed, c.trackLength, true, pos);
        // Looked up by id, so the check does not depend on the order the records are in after the
        // call.
        auto one = std::find_if(records.begin(), records.end(), [](auto& x) { return x.id == 1; });
        EXPECT_FLOAT_EQ(one->finishTime, c.expected);
        // An estimate goes into finishTime only; crossingTime stays -1 for a runner that has not
        // reached the line.
        EXPECT_EQ(one->crossingTime, c.crossing);
        EXPECT_EQ(pos, 4);
    }
}

TEST(RaceResults, RunnerWithoutPaceGetsTheTimeSoFar) {
    std::vector<EnemyInformation> records = {Record(1, -1, -1)};
    int pos = 1;
    // At pace 0 the rest of the track cannot be divided by the pace, so the estimate is just the
    // 12.5 s elapsed.
    RaceResults::FinishRaceTimes(records, {{1, 100.0f, 0.0f}}, 12.5f, 500.0f, true, pos);
    EXPECT_FLOAT_EQ(records[0].finishTime, 12.5f);
}

// Two decimals, rounded, so 7.256 reads 7.26. Zero is a real time and is printed; -1 stands for no
// time and gives the dashes.
TEST(RaceResults, TimeTexts) {
    EXPECT_EQ(RaceResults::TimeText(-1.0f), "-.--");
    EXPECT_EQ(RaceResults::TimeText(41.0f), "41.00");
    EXPECT_EQ(RaceResults::TimeText(7.256f), "7.26");
    EXPECT_EQ(RaceResults::TimeText(0.0f), "0.00");
}

// Sorts the caller's records in place before refreshing, since the table numbers its rows in the
// order it is given. The table comes from the caller so that a test can refresh the same one
// twice.
std::vector<ResultsRow> Table(std::vector<EnemyInformation>& records, int playerPosition, float playerTime,
                              RaceResults& table) {
    std::sort(records.begin(), records.end(), EnemyInformationComparer());
    return table.Refresh(records, playerPosition, 29, playerTime, "Ana");
}

TEST(RaceResults, WinInFirstPlace) {
    std::vector<EnemyInformation> records;
    // Times run from 59.00 for opponent 1 down to 31.00 for opponent 29, so the sort has to turn
    // the id order round.
    for (int id = 1; id <= 29; ++id)
        records.push_back(Record(id, 60.0f - static_cast<float>(id), -1));
    RaceResults table;
    auto rows = Table(records, 1, 33.5f, table);
    ASSERT_EQ(rows.size(), 30u);
    // The player's 33.50 is slower than the 31.00 below it: the row comes from the place passed
    // in, not from comparing times.
    EXPECT_TRUE(rows[0].player);
    EXPECT_EQ(rows[0].row, 0);
    EXPECT_EQ(rows[0].posicion, "1.");
    EXPECT_EQ(rows[0].name, "Ana");
    EXPECT_EQ(rows[0].time, "33.50");
    // Fastest estimate first: opponent 29 with 31.00.
    EXPECT_EQ(rows[1].row, 1);
    EXPECT_EQ(rows[1].posicion, "2.");
    EXPECT_EQ(rows[1].name, EnemyInformation::Nickname(29));
    EXPECT_EQ(rows[1].time, "31.00");
    EXPECT_EQ(rows.back().row, 29);
    // The player's row is written once; later refreshes skip over it.
    auto again = Table(records, 1, 33.5f, table);
    // The same table object is needed for this. It returns the 29 opponents only, and they still
    // start at row 1 because row 0 stays kept for the player.
    EXPECT_EQ(again.size(), 29u);
    EXPECT_EQ(again[0].row, 1);
}

TEST(RaceResults, LossWithThreeKnockedOut) {
    Race race(29, 3);
    int playerPosition = 0;
    RaceResults::FinishRaceTimes(race.records, race.runners, 20.0f, 500.0f, true, playerPosition);
    // The first call left the place at 0; this one sets it to 27, which the table needs to find
    // the player's row.
    RaceResults::FinishRaceTimes(race.records, race.runners, 23.0f, 500.0f, false, playerPosition);
    RaceResults table;
    auto rows = Table(race.records, playerPosition, -1.0f, table);
    ASSERT_EQ(rows.size(), 30u);
    // Rows 0 to 25 are the 26 opponents with estimates, so each must show a time.
    for (int k = 0; k < 26; ++k) {
        EXPECT_FALSE(rows[static_cast<size_t>(k)].player);
        EXPECT_EQ(rows[static_cast<size_t>(k)].row, k);
        EXPECT_NE(rows[static_cast<size_t>(k)].time, "-.--");
    }
    EXPECT_TRUE(rows[26].player);
    EXPECT_EQ(rows[26].row, 26);
    EXPECT_EQ(rows[26].posicion, "27.");
    EXPECT_EQ(rows[26].time, "-.--");
    // Knocked out, furthest first.
    EXPECT_EQ(rows[27].name, EnemyInformation::Nickname(27));
    EXPECT_EQ(rows[29].name, EnemyInformation::Nickname(29));
    EXPECT_EQ(rows[29].time, "-.--");
    EXPECT_EQ(rows[29].row, 29);
}

TEST(RaceResults, LossWithNoneKnockedOutTakesTheLastRowEveryRefresh) {
    Race race(29, 0);
    int playerPosition = 0;
    RaceResults::FinishRaceTimes(race.records, race.runners, 20.0f, 500.0f, false, playerPosition);
    RaceResults table;
    // Unlike a winner's row, this one comes back on the second refresh too: 29 opponents in rows 0
    // to 28 and the player in row 29, both times.
    for (int pass = 0; pass < 2; ++pass) {
        auto rows = Table(race.records, playerPosition, -1.0f, table);
        ASSERT_EQ(rows.size(), 30u);
        EXPECT_TRUE(rows.back().player);
        EXPECT_EQ(rows.back().row, 29);
        EXPECT_EQ(rows.back().posicion, "30.");
    }
}

TEST(RaceResults, RunningRecordsTakeARowNumberButWriteNothing) {
    // After sorting, record 1 takes row 0 and the player row 1. Record 2, still running, uses up
    // row 2 without an entry, and record 3 lands in row 3 as "4.". Three entries come back, so an
    // entry's index and its row number can differ.
    std::vector<EnemyInformation> records = {Record(1, 10.0f, -1), Record(2, -1, -1), Record(3, -1, 50)};
    RaceResults table;
    auto rows = Table(records, 2, 12.0f, table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 0);
    EXPECT_TRUE(rows[1].player);
    EXPECT_EQ(rows[1].row, 1);
    EXPECT_EQ(rows[2].row, 3);
    EXPECT_EQ(rows[2].posicion, "4.");
}

} // namespace
