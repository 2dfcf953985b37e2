#include "tests/support/RunBinary.h"

#include "tests/support/PngImage.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

/// A PNG read back as 8-bit RGB, rows from the top.
struct Shot : testing_support::PngImage {
    const unsigned char* At(int x, int yFromTop) const {
        return &rgb[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u];
    }
    /// Pixels in the box that pass `test`.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
};

bool Yellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 90; }

/// One seeded headless race to its results table, shared by the checks below.
struct RaceRun : ::testing::Test {
    static inline std::string dir;
    static inline nlohmann::json summary;
    static inline std::string stderrText;
    static inline int exitCode = -1;
    static inline long long framesToResults = 0;

    static void SetUpTestSuite() {
        dir = testing_support::MakeTempDir("boomrush-race-e2e");
        auto r = RunBoomrush({"--headless", "--seed", "1", "--until-results", "--summary", "--data-dir", dir,
                              "--screenshot", "900:" + dir + "/mid.png"});
        exitCode = r.exitCode;
        stderrText = r.err;
        summary = nlohmann::json::parse(r.out, nullptr, false);
        if (summary.is_object()) framesToResults = summary.value("frames", 0LL);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
};

TEST_F(RaceRun, RunsToAFullResultsTable) {
    ASSERT_EQ(exitCode, 0) << stderrText;
    ASSERT_TRUE(summary.is_object()) << stderrText;
    EXPECT_EQ(summary["scene"], "RunnerLevelEditor");
    EXPECT_EQ(summary["errors"], 0) << stderrText;
    const auto& race = summary["race"];
    EXPECT_TRUE(race["finished"].get<bool>());
    // A player who never shoots still crosses the line, far down the field.
    EXPECT_EQ(race["outcome"], "won");
    EXPECT_EQ(race["opponents"], 29);
    EXPECT_EQ(race["knockedOut"], 0);
    int place = race["playerPosition"];
    EXPECT_GE(place, 20);
    EXPECT_LE(place, 30);
    EXPECT_GT(race["playerFinishTime"].get<double>(), 30.0);

    const auto& rows = race["results"];
    ASSERT_EQ(rows.size(), 30u);
    int players = 0;
    double previous = 0.0;
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k]["place"], std::to_string(k + 1) + ".");
        if (rows[k]["player"].get<bool>()) {
            ++players;
            EXPECT_EQ(k + 1, static_cast<size_t>(place)) << "the player's row sits at its place";
            EXPECT_EQ(rows[k]["name"], "Player");
        }
        double t = std::stod(rows[k]["time"].get<std::string>());
        EXPECT_GE(t, previous) << "row " << k;
        previous = t;
    }
    EXPECT_EQ(players, 1);

    // Far from first, the stored level stays at the 120 every race start stores; no knock-outs.
    EXPECT_EQ(summary["prefs"]["Level"], 120);
    EXPECT_EQ(summary["prefs"]["Destroyed"], 0);
    EXPECT_EQ(summary["prefs"]["PlayerName"], "Player");
    // It stops one second (60 frames) after the results panel opens, well before the cap.
    EXPECT_LT(framesToResults, 60 * 60 * 2);
}

TEST_F(RaceRun, MidRaceScreenshotShowsTheTrackAndHud) {
    Shot mid;
    ASSERT_TRUE(mid.Load(dir + "/mid.png"));
    ASSERT_EQ(mid.width, 540);
    ASSERT_EQ(mid.height, 960);
    // Sky at the top is light blue, the sand track at the bottom centre is bright and warm.
    const unsigned char* sky = mid.At(270, 150);
    EXPECT_GT(sky[2], sky[0]);
    const unsigned char* track = mid.At(270, 930);
    EXPECT_GT(track[0], 180);
    EXPECT_GE(track[0], track[2]);
    // The progress bar's yellow fill has started along the top.
    EXPECT_GT(mid.Count(40, 10, 500, 60, Yellow), 50);
}

TEST_F(RaceRun, ResultsScreenshotShowsThePlayersRowInYellow) {
    ASSERT_GT(framesToResults, 0);
    std::string shot = dir + "/results.png";
    auto r = RunBoomrush({"--headless", "--seed", "1", "--scene", "RunnerLevelEditor", "--frames",
                          std::to_string(framesToResults), "--data-dir", dir, "--screenshot",
                          std::to_string(framesToResults - 1) + ":" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Shot results;
    ASSERT_TRUE(results.Load(shot));
    int place = summary["race"]["playerPosition"];
    // Rows are 45 units apart from 650 above the card's centre (20 below the screen's), at half scale.
    int rowY = static_cast<int>(480 + 10 - (650 - 45 * (place - 1)) * 0.5);
    EXPECT_GT(results.Count(30, rowY - 10, 510, rowY + 10, Yellow), 40) << "row centre y " << rowY;
    // The other rows are written in white, not yellow.
    int otherY = static_cast<int>(480 + 10 - (650 - 45 * (place == 1 ? 1 : 0)) * 0.5);
    EXPECT_LT(results.Count(30, otherY - 8, 510, otherY + 8, Yellow), 5);
    // The dark card covers the middle of the screen.
    const unsigned char* card = results.At(33, 470);
    EXPECT_LT(card[0] + card[1] + card[2], 200);
}

} // namespace
