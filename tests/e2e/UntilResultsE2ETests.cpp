#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <fstream>

using bot_e2e::ReadFile;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

std::vector<std::string> BotRace(const Scratch& s, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--seed",     "4",     "--autoplay",
                                     "--summary",  "--data-dir", s.dir(), "--until-results"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(UntilResults, ABotRacePausedByAFocusLossIsResumedByTheBotAndReachesItsResults) {
    Scratch s;
    std::string script = s.Path("away.txt");
    std::string recording = s.Path("touches.txt");
    std::ofstream(script) << "300 focus 0\n400 focus 1\n";
    auto r = RunBoomrush(BotRace(s, {"--touches", script, "--record", recording}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto summary = bot_e2e::Summary(r);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_TRUE(summary["race"]["finished"].get<bool>());
    EXPECT_FALSE(summary["race"]["results"].empty());
    // The bot's tap on the card: half a second (30 frames) after the focus came back, at the screen's middle.
    std::string touches = ReadFile(recording);
    EXPECT_NE(touches.find("400 focus 1\n431 0 270 480 Began\n432 0 270 480 Ended\n"), std::string::npos) << touches;

    // Its recording, focus lines and the bot's tap included, replays to the same summary.
    Scratch again;
    auto replay = RunBoomrush({"--headless", "--seed", "4", "--summary", "--data-dir", again.dir(), "--until-results",
                               "--touches", recording});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.out, r.out);

    // The same race without the pause: the pause took frames (the 100 away, the bot's half second and its
    // tap), but no game time and no play.
    Scratch plain;
    auto unpaused = bot_e2e::Summary(RunBoomrush(BotRace(plain, {})));
    ASSERT_TRUE(unpaused.is_object());
    EXPECT_EQ(summary["race"], unpaused["race"]);
    EXPECT_EQ(summary["combat"]["shots"], unpaused["combat"]["shots"]);
    EXPECT_EQ(summary["time"], unpaused["time"]);
    EXPECT_EQ(summary["frames"].get<int>(), unpaused["frames"].get<int>() + 133);
}

TEST(UntilResults, AFrameCapBeforeTheResultsFailsTheRunWithItsOwnStatus) {
    struct Case {
        int frames;
        std::vector<std::string> extra;
        std::string line;
    };
    const Case cases[] = {
        {300, {}, "boomrush: --until-results: the results table of race 1 did not show within 300 frames\n"},
        {4000,
         {"--scene", "Startup", "--races", "2"},
         "boomrush: --until-results: the results table of race 2 of 2 did not show within 4000 frames\n"},
        // Away for good: the bot never taps a card it cannot see, and the cap ends the run.
        {3000,
         {"--touches", "AWAY"},
         "boomrush: --until-results: the results table of race 1 did not show within 3000 frames\n"},
    };
    for (const Case& c : cases) {
        Scratch s;
        std::vector<std::string> extra = c.extra;
        for (std::string& a : extra)
            if (a == "AWAY") {
                a = s.Path("away.txt");
                std::ofstream(a) << "300 focus 0\n";
            }
        extra.insert(extra.end(), {"--frames", std::to_string(c.frames)});
        auto r = RunBoomrush(BotRace(s, extra));
        EXPECT_EQ(r.exitCode, 3) << c.line;
        EXPECT_EQ(r.err, c.line);
        auto summary = bot_e2e::Summary(r);
        ASSERT_TRUE(summary.is_object()) << c.line << r.out;
        EXPECT_EQ(summary["frames"], c.frames) << c.line;
    }
}

} // namespace
