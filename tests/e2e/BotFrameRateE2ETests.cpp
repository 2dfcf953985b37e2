// The bot reads only the screen, and the aim turns by the frame time per pixel of drag, so it has to
// play as well at a low or a high frame rate as at 60: a table of frame rates over four seeded races.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

struct FrameRate {
    const char* dt;
    int fps;
};

class BotAtFrameRate : public ::testing::TestWithParam<FrameRate> {};

/// At 60 frames a second the bot's mean place over these seeds is about 4; a frame rate may cost
/// it at most four places more.
constexpr double k_WorstMeanPlace = 8.0;

TEST_P(BotAtFrameRate, PlacesNearTheTopOverFourSeeds) {
    const FrameRate rate = GetParam();
    std::vector<std::future<testing_support::RunResult>> runs;
    std::vector<std::unique_ptr<Scratch>> dirs;
    for (int seed = 1; seed <= 4; ++seed) {
        dirs.push_back(std::make_unique<Scratch>());
        std::vector<std::string> args = {"--headless", "--seed",          std::to_string(seed), "--fixed-dt",
                                         rate.dt,      "--autoplay",      "--summary",          "--until-results",
                                         "--data-dir", dirs.back()->dir()};
        runs.push_back(std::async(std::launch::async, [args] { return RunBoomrush(args); }));
    }
    double sum = 0.0;
    std::string places;
    for (int i = 0; i < 4; ++i) {
        auto r = runs[static_cast<size_t>(i)].get();
        ASSERT_EQ(r.exitCode, 0) << rate.fps << " fps, seed " << i + 1 << ": " << r.err;
        auto s = bot_e2e::Summary(r);
        ASSERT_TRUE(s.is_object()) << r.out;
        EXPECT_EQ(s["errors"], 0) << r.err;
        ASSERT_TRUE(s["race"]["finished"].get<bool>()) << rate.fps << " fps, seed " << i + 1;
        int place = s["race"]["playerPosition"].get<int>();
        ASSERT_GE(place, 1);
        sum += place;
        places += " " + std::to_string(place);
    }
    EXPECT_LE(sum / 4.0, k_WorstMeanPlace) << rate.fps << " fps, places:" << places;
    std::printf("bot at %d fps: places%s, mean %.2f\n", rate.fps, places.c_str(), sum / 4.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, BotAtFrameRate,
                         ::testing::Values(FrameRate{"0.05", 20}, FrameRate{"0.0333333", 30},
                                           FrameRate{"0.0166667", 60}, FrameRate{"0.00833333", 120}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

} // namespace
