// Through the real binary: --frame-times adds the real time per frame to the summary and changes
// nothing else in it.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

using bot_e2e::RaceArgs;
using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::RunBoomrush;

namespace {

TEST(FrameTimes, TheSummaryGainsMedianP99AndMaxAndIsOtherwiseTheRunWithoutThem) {
    Scratch plain, timed;
    const std::vector<std::string> race = {"--scene", "RunnerLevelEditor", "--autoplay", "--frames", "300"};
    auto without = RunBoomrush(RaceArgs(plain, race));
    std::vector<std::string> withArgs = race;
    withArgs.push_back("--frame-times");
    auto with = RunBoomrush(RaceArgs(timed, withArgs));
    ASSERT_EQ(without.exitCode, 0) << without.err;
    ASSERT_EQ(with.exitCode, 0) << with.err;
    auto a = Summary(without);
    auto b = Summary(with);
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_FALSE(a.contains("frameTimes"));
    ASSERT_TRUE(b.contains("frameTimes")) << with.out;
    const auto& f = b["frameTimes"];
    ASSERT_EQ(f.size(), 3u);
    for (const char* key : {"median", "p99", "max"})
        ASSERT_TRUE(f[key].is_number()) << key << ": " << f;
    double median = f["median"], p99 = f["p99"], max = f["max"];
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
    // Real time: 300 frames of a headless race take well under the 5 s of game time they stand for.
    EXPECT_LT(median, 1000.0 / 60.0);
    b.erase("frameTimes");
    EXPECT_EQ(a, b) << "the figures are the only addition";
}

TEST(FrameTimes, WithoutASummaryTheOptionIsRefusedInOneLine) {
    auto r = RunBoomrush({"--headless", "--frames", "10", "--frame-times"});
    bot_e2e::ExpectOneLineFailure(r, "--frame-times without --summary");
    EXPECT_NE(r.err.find("--frame-times needs --summary"), std::string::npos) << r.err;
}

} // namespace
