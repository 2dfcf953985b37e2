#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <fstream>

using bot_e2e::RaceArgs;
using bot_e2e::ReadFile;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

/// Runs once recording, then replays the recording with the same seed and frame time (and a fresh
/// store, since the race writes to it); both summaries must be the same bytes.
void ExpectExactReplay(const std::vector<std::string>& source, const char* what) {
    Scratch first, second;
    std::string recording = first.Path("touches.txt");
    std::vector<std::string> recordArgs = source;
    recordArgs.insert(recordArgs.end(), {"--record", recording});
    auto original = RunBoomrush(RaceArgs(first, recordArgs));
    ASSERT_EQ(original.exitCode, 0) << what << ": " << original.err;
    auto summary = bot_e2e::Summary(original);
    ASSERT_TRUE(summary.is_object()) << what;
    EXPECT_TRUE(summary["race"]["finished"].get<bool>()) << what;

    auto replay = RunBoomrush(RaceArgs(second, {"--until-results", "--touches", recording}));
    ASSERT_EQ(replay.exitCode, 0) << what << ": " << replay.err;
    EXPECT_EQ(replay.out, original.out) << what << ": the replay's summary differs";
}

TEST(Replay, ABotRaceReplaysToTheSameSummary) { ExpectExactReplay({"--autoplay", "--until-results"}, "bot race"); }

TEST(Replay, ARecordedScriptedRaceReplaysToTheSameSummary) {
    Scratch s;
    std::string script = s.Path("script.txt");
    // Two drags that fire, a tap with a second finger in between, and a late press on the screen.
    std::ofstream(script) << "30 0 270 300 Began\n"
                             "35 0 250 260 Moved\n"
                             "40 0 240 240 Moved\n"
                             "42 1 400 700 Began\n"
                             "44 1 400 700 Ended\n"
                             "45 0 240 240 Ended\n"
                             "300 0 300 500 Began\n"
                             "310 0 320 420 Moved\n"
                             "320 0 320 420 Ended\n"
                             "2400 0 270 90 Began\n"
                             "2402 0 270 90 Ended\n";
    ExpectExactReplay({"--touches", script, "--until-results"}, "scripted race");
}

TEST(Replay, TheBotsRecordingHoldsItsTouches) {
    Scratch s;
    std::string recording = s.Path("touches.txt");
    auto r = RunBoomrush(RaceArgs(s, {"--autoplay", "--until-results", "--record", recording}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text = ReadFile(recording);
    // At least the power bar press: a Began and an Ended line.
    EXPECT_NE(text.find(" Began\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Ended\n"), std::string::npos) << text;
}

} // namespace
