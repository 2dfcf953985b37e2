// The end-of-race power bar seen through the real binary: its prompt shows while it swings, and the
// whole panel goes away when the tap launches the dash.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <sstream>
#include <vector>

using bot_e2e::RaceArgs;
using bot_e2e::ReadFile;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

/// The labels on screen at the end of a run, as "path=text" lines.
std::string Labels(const nlohmann::json& summary) {
    std::string out;
    for (auto& [path, text] : summary["labels"].items())
        out += path + "=" + text.get<std::string>() + "\n";
    return out;
}

TEST(PowerDash, ThePanelShowsItsPromptUntilTheTapLaunchesTheDash) {
    Scratch s;
    std::string recording = s.Path("touches.txt");
    auto race = RunBoomrush(
        RaceArgs(s, {"--autoplay", "--scene", "RunnerLevelEditor", "--until-results", "--record", recording}));
    ASSERT_EQ(race.exitCode, 0) << race.err;
    // The race's last tap (a press and a release on the next frame) is the power bar's.
    std::istringstream lines(ReadFile(recording));
    std::string line;
    int lastBegan = -1, tap = -1;
    for (int n = 0; n < 100000 && std::getline(lines, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int frame = 0, id = 0;
        float x = 0, y = 0;
        std::string phase;
        f >> frame >> id >> x >> y >> phase;
        if (phase == "Began") lastBegan = frame;
        if (phase == "Ended" && frame == lastBegan + 1) tap = lastBegan;
    }
    ASSERT_GT(tap, 0) << "no tap in the recording";

    // Sampled every ten frames around that tap, in parallel, each run starting in the race scene as the
    // recorded one does (so that their frames count alike, whatever the start-up shows first): while the race is not in
    // its dash the prompt may show; once the dash has started nothing of the panel does, until the results.
    std::vector<std::unique_ptr<Scratch>> dirs;
    std::vector<std::future<testing_support::RunResult>> runs;
    for (int frames = tap - 100; frames <= tap + 20; frames += 10) {
        dirs.push_back(std::make_unique<Scratch>());
        auto args =
            RaceArgs(*dirs.back(), {"--autoplay", "--scene", "RunnerLevelEditor", "--frames", std::to_string(frames)});
        runs.push_back(std::async(std::launch::async, [args] { return RunBoomrush(args); }));
    }
    int prompted = 0, dashing = 0;
    for (auto& run : runs) {
        auto r = run.get();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto s = bot_e2e::Summary(r);
        ASSERT_TRUE(s.is_object()) << r.out;
        std::string labels = Labels(s);
        if (s["race"]["endMode"].get<bool>()) {
            ++dashing;
            EXPECT_EQ(labels.find("=TAP WHEN FULL!\n"), std::string::npos) << s["frames"] << "\n" << labels;
            EXPECT_EQ(labels.find("=POWER\n"), std::string::npos) << s["frames"] << "\n" << labels;
        } else if (labels.find("=TAP WHEN FULL!\n") != std::string::npos) {
            ++prompted;
            EXPECT_NE(labels.find("=POWER\n"), std::string::npos) << labels;
        }
    }
    EXPECT_GT(prompted, 0);
    EXPECT_GT(dashing, 0);
}

} // namespace
