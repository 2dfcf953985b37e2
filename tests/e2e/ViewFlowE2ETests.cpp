/*
 * Runs the ViewFlow scene in the real binary and checks how focus and pause events move it between
 * its two states, what is recorded, and where the view is drawn. RunFlow covers the runs that need
 * only a script and the JSON summary. The replay and screenshot tests start the binary themselves,
 * because they need their output files after the run. Each run gets a fixed number of frames, so
 * scripted events fall on known frames and the outcomes can be compared exactly.
 */
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

// The ViewFlow scene: a UI manager with a playing and a paused view, a pause detector and a two-state
// flow; losing focus pauses, the paused view's Continue button goes back.
struct FlowRun {
    // Stays null unless the run exits with 0, so check exitCode before reading it.
    nlohmann::json summary;
    std::string err;
    int exitCode = -1;
};

// Runs the scene at 0.02 s a frame in a temporary folder that is deleted before returning, so
// nothing written there can be read afterwards. An empty touchesText still gives a script file,
// just one without events. The extra arguments go last.
FlowRun RunFlow(const std::string& touchesText, int frames, std::vector<std::string> extra = {}) {
    std::string dir = testing_support::MakeTempDir("boomrush-viewflow");
    std::string touches = dir + "/touches.txt";
    std::ofstream(touches) << touchesText;
    std::vector<std::string> args = {"--headless", "--scene", "ViewFlow",  "--frames", std::to_string(frames),
                                     "--fixed-dt", "0.02",    "--touches", touches,    "--summary",
                                     "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunBoomrush(args);
    FlowRun out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    // Output is parsed only after a successful run; parsing the output of a failed one could throw
    // and hide the exit code and error text that the caller wants to report.
    if (r.exitCode == 0) out.summary = nlohmann::json::parse(r.out);
    std::filesystem::remove_all(dir);
    return out;
}

TEST(ViewFlowE2E, LosingFocusPausesTheFlowAndContinueResumesIt) {
    struct Case {
        const char* what;
        const char* touches;
        const char* state;
        const char* view;
        // The views that were left, oldest first, without the current one. After a pause and
        // Continue it holds PlayingView and then PausedView, while PlayingView is showing again.
        std::vector<std::string> history;
        float timeScale;
    };
    const Case cases[] = {
        {"no script: the flow plays", "", "Playing", "PlayingView", {}, 1.0f},
        {"focus lost: paused, time stands still", "10 focus 0\n", "PauseState", "PausedView", {"PlayingView"}, 0.0f},
        {"paused by the system and back: still paused until Continue",
         "10 pause 1\n14 pause 0\n",
         "PauseState",
         "PausedView",
         {"PlayingView"},
         0.0f},
        // The Continue button's centre: 300 canvas units up of 1920, at half scale.
        {"focus lost, regained, then Continue",
         "10 focus 0\n12 focus 1\n20 0 270 150 Began\n21 0 270 150 Ended\n",
         "Playing",
         "PlayingView",
         {"PlayingView", "PausedView"},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last scripted event is on frame 21, so 40 frames leave the flow time to settle
        // before the summary is taken.
        FlowRun r = RunFlow(c.touches, 40);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(r.summary.contains("flow")) << r.summary.dump();
        const auto& flow = r.summary.at("flow");
        EXPECT_EQ(flow.at("state"), c.state);
        EXPECT_EQ(flow.at("view"), c.view);
        EXPECT_EQ(flow.at("history").get<std::vector<std::string>>(), c.history);
        // Both expected values, 0 and 1, are exact in a float, so plain equality is enough.
        EXPECT_EQ(flow.at("timeScale").get<float>(), c.timeScale);
        EXPECT_EQ(flow.at("scenes").get<std::vector<std::string>>(), std::vector<std::string>{"ViewFlow"});
        EXPECT_EQ(r.summary.at("errors"), 0);
    }
}

TEST(ViewFlowE2E, AScriptedFocusLossIsRecordedAndItsReplayPausesAlike) {
    std::string dir = testing_support::MakeTempDir("boomrush-viewflow-rec");
    std::string touches = dir + "/in.txt", recorded = dir + "/rec.txt", again = dir + "/again.txt";
    // Two events on the same frame: the recording must keep both, in this order.
    std::ofstream(touches) << "10 focus 0\n10 pause 1\n";
    auto first = RunBoomrush({"--headless", "--scene", "ViewFlow", "--frames", "30", "--fixed-dt", "0.02", "--touches",
                              touches, "--record", recorded, "--summary", "--data-dir", dir});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The second run takes the first one's recording as its script and records again. Equal
    // summaries show that the replay behaves alike, and equal recordings show that nothing is lost
    // or added on the way.
    auto second = RunBoomrush({"--headless", "--scene", "ViewFlow", "--frames", "30", "--fixed-dt", "0.02", "--touches",
                               recorded, "--record", again, "--summary", "--data-dir", dir});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    std::ifstream a(recorded), b(again);
    // The empty braces make the end-of-stream iterator. This kind of iterator does not skip white
    // space, so line breaks are compared too.
    std::string textA((std::istreambuf_iterator<char>(a)), {}), textB((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(textA, "# frame id x y phase\n10 focus 0\n10 pause 1\n");
    EXPECT_EQ(textB, textA);
    EXPECT_EQ(nlohmann::json::parse(first.out).at("flow").at("state"), "PauseState");
    std::filesystem::remove_all(dir);
}

TEST(ViewFlowE2E, TheViewLayerIsDrawnInsideTheSafeArea) {
    std::string dir = testing_support::MakeTempDir("boomrush-viewflow-png");
    std::string shot = dir + "/flow.png";
    // 60 pixels kept free at the bottom and 90 at the top of the 540 x 960 screen.
    auto r = RunBoomrush({"--headless", "--scene", "ViewFlow", "--frames", "6", "--safe-area", "0,60,540,810",
                          "--screenshot", "4:" + shot, "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    testing_support::PngImage p;
    ASSERT_TRUE(p.Load(shot));
    ASSERT_EQ(p.width, 540);
    // The rows probed below are counted for exactly this height. The safe area starts 60 pixels up
    // and is 810 high, which leaves 960 - 60 - 810 = 90 rows at the top.
    ASSERT_EQ(p.height, 960);
    auto isView = [&](int x, int yFromTop) {
        const unsigned char* c = p.Pixel(x, yFromTop);
        // Green must be above 140 here but below 45 for the background, so no pixel can count as
        // both.
        return c[1] > 140 && c[0] < 80 && c[2] < 120; // the playing view's green
    };
    auto isBackground = [&](int x, int yFromTop) {
        const unsigned char* c = p.Pixel(x, yFromTop);
        return c[0] < 40 && c[1] < 45 && c[2] < 65 && c[2] > 35;
    };
    // Rows from the top: 0-89 outside (top inset), 90-899 the safe area, 900-959 outside (bottom).
    for (int x : {5, 100, 534}) {
        EXPECT_TRUE(isBackground(x, 45)) << x;
        EXPECT_TRUE(isBackground(x, 930)) << x;
        EXPECT_TRUE(isView(x, 95)) << x;
        EXPECT_TRUE(isView(x, 500)) << x;
        EXPECT_TRUE(isView(x, 894)) << x;
    }
    // The edges, to the pixel.
    EXPECT_TRUE(isBackground(270, 88));
    // Together with the probe above, this puts the view's first row between 89 and 91. The next
    // two put its last row, at the left side, between 898 and 900.
    EXPECT_TRUE(isView(270, 91));
    EXPECT_TRUE(isView(5, 898));
    EXPECT_TRUE(isBackground(5, 901));
    std::filesystem::remove_all(dir);
}

} // namespace
