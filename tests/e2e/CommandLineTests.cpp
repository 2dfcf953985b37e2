/*
 * Launches the real binary with different arguments and judges it from outside, by its exit status
 * and by what it writes to its two output streams. The summary is parsed as JSON, and bad
 * arguments must end in a reported error rather than a crash.
 */
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::RunBoomrush;

namespace {

TEST(CommandLine, HeadlessRunPrintsASummaryAndExitsCleanly) {
    std::string data = testing_support::MakeTempDir("boomrush-cli");
    auto r = RunBoomrush({"--headless", "--frames", "10", "--summary", "--seed", "3", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["frames"], 10);
}

TEST(CommandLine, HelpExitsZero) {
    auto r = RunBoomrush({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, BadArgumentsGiveOneLineAndNonZeroExit) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},        {"--frames", "ten"},   {"--frames", "-1"},      {"--seed", "x"},
        {"--fixed-dt", "0"}, {"--fixed-dt", "nan"}, {"--screenshot", "abc"}, {"--screenshot", "5:"},
        {"--quality", "9"},  {"--bogus"},           {"--scene", ""},         {"--fixed-dt", "1e40"},
    };
    for (const auto& args : cases) {
        auto r = RunBoomrush(args);
        EXPECT_NE(r.exitCode, 0) << args[0];
        EXPECT_LT(r.exitCode, 128) << "crashed on " << args[0];
        // An empty text has to stop the test here: both sides of the next check would then equal
        // npos and it would pass. Otherwise the first newline must also be the last character.
        ASSERT_FALSE(r.err.empty()) << args[0];
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        EXPECT_EQ(r.err.rfind("boomrush: ", 0), 0u) << r.err;
    }
}

} // namespace
