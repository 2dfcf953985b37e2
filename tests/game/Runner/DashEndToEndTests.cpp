#include "tests/support/RunBinary.h"

#include "tests/support/PngImage.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// A PNG as 8-bit RGB, rows from the top.
struct Picture : testing_support::PngImage {
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u];
    }
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
};

bool Ocean(const unsigned char* p) { return p[0] < 120 && p[1] > 170 && p[2] > 170; }
bool Gold(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 110; }

/// One seeded race in which the player taps the power bar once it shows near the line.
struct DashRun : ::testing::Test {
    static inline std::string dir;
    static inline nlohmann::json summary;
    static inline std::string stderrText;
    static inline int exitCode = -1;

    static void SetUpTestSuite() {
        dir = testing_support::MakeTempDir("boomrush-dash-e2e");
        // The bar shows 90 units before the line, about 46 s in; it sits at the bottom centre of the
        // 540 x 960 screen. Held for 6 frames: the release launches the dash.
        std::ofstream(dir + "/touches.txt") << "2900 1 270 90 Began\n2906 1 270 90 Ended\n";
        auto r =
            testing_support::RunBoomrush({"--headless", "--seed", "1", "--until-results", "--summary", "--data-dir",
                                          dir, "--touches", dir + "/touches.txt", "--screenshot",
                                          "2903:" + dir + "/pressed.png", "--screenshot", "3010:" + dir + "/side.png"});
        exitCode = r.exitCode;
        stderrText = r.err;
        summary = nlohmann::json::parse(r.out, nullptr, false);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
};

TEST_F(DashRun, TheTappedBarLaunchesADashThatGrowsTheRunnerToTheLine) {
    ASSERT_EQ(exitCode, 0) << stderrText;
    ASSERT_TRUE(summary.is_object()) << stderrText;
    const auto& race = summary["race"];
    EXPECT_EQ(race["outcome"], "won");
    EXPECT_TRUE(race["endMode"].get<bool>());
    // Released at frame 2906 the gauge shows 0.95 (at the press, six frames earlier, it showed 0.92):
    // the runner grows to 6 x 0.95 + 1.
    double scale = race["playerScale"].get<double>();
    EXPECT_NEAR(scale, 6.0 * 0.95 + 1.0, 0.005);
    EXPECT_EQ(race["results"].size(), 30u);
    for (const char* part :
         {"PowerBar", "FancePlayerActivation", "MakeEnemyJump", "PlayerTriggerAction", "FenceManagement"})
        EXPECT_EQ(stderrText.find(part), std::string::npos) << part;
}

TEST_F(DashRun, TheFillAtTheReleaseSetsTheDash) {
    ASSERT_EQ(exitCode, 0) << stderrText;
    const double early = summary["race"]["playerScale"].get<double>();
    // The same race, the same press, the finger lifted 6 frames (0.1 s) later. The gauge moves one
    // hundredth every 0.02 s, which at 60 frames a second is one step every second frame: three steps
    // (it is rising, at 0.95, and turns only at 1), so the fill at the release is 0.03 higher and the
    // runner (6 x power + 1) 0.18 bigger. A fill taken at the press would give the same size twice.
    const std::string later = testing_support::MakeTempDir("boomrush-dash-later");
    std::ofstream(later + "/touches.txt") << "2900 1 270 90 Began\n2912 1 270 90 Ended\n";
    auto r = testing_support::RunBoomrush({"--headless", "--seed", "1", "--until-results", "--summary", "--data-dir",
                                           later, "--touches", later + "/touches.txt"});
    std::filesystem::remove_all(later);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto other = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(other.is_object()) << r.err;
    EXPECT_TRUE(other["race"]["endMode"].get<bool>());
    const double late = other["race"]["playerScale"].get<double>();
    EXPECT_NEAR(late - early, 0.18, 0.005) << early << " then " << late;
}

TEST_F(DashRun, TheCameraSwingsToTheSideForTheDash) {
    Picture pressed, side;
    ASSERT_TRUE(pressed.Load(dir + "/pressed.png"));
    ASSERT_TRUE(side.Load(dir + "/side.png"));
    // Behind the runner the upper left shows sky; from the raised side view it looks down on the ocean.
    EXPECT_FALSE(Ocean(pressed.At(60, 300)));
    EXPECT_TRUE(Ocean(side.At(60, 300)));
    // The grown runner's gold trim and its sparkles fill the middle of the side view.
    int before = pressed.Count(0, 380, 540, 800, Gold);
    int after = side.Count(0, 380, 540, 800, Gold);
    EXPECT_GT(after, 3 * before + 2000) << before << " vs " << after;
}

} // namespace
