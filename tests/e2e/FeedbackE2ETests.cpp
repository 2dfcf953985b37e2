// What the player is shown, seen through the real binary: the first launch's how-to card, the arc's
// landing ring where a shot then comes down, and the "KO" over a knocked-out opponent.
#include "tests/e2e/BotRun.h"
#include "tests/support/PngImage.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::PngImage;
using testing_support::RunBoomrush;

namespace {

const char* const k_HowToLine = "Canvas/Safe/HowTo/Panel/Line";

/// A start-up run of `frames` frames at `dt` seconds each, with the summary at its end.
testing_support::RunResult Launch(const Scratch& s, int frames, const std::string& dt,
                                  std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless",           "--fixed-dt", dt,           "--frames",
                                     std::to_string(frames), "--summary",  "--data-dir", s.dir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunBoomrush(args);
}

/// Pixels of two same-sized pictures that differ clearly, in rows [top, bottom).
int DifferingPixels(const PngImage& a, const PngImage& b, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.Pixel(x, y), *q = b.Pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
        }
    return n;
}

TEST(FirstLaunch, TheCardTeachesTheAimOnlyWhenNothingIsStored) {
    Scratch first, later;
    {
        engine::PreferenceStore store(later.dir());
        ASSERT_TRUE(store.SetInt("Level", 120));
    }
    auto a = Launch(first, 41, "0.0166667", {"--screenshot", "40:" + first.Path("card.png")});
    auto b = Launch(later, 31, "0.0166667", {"--screenshot", "30:" + later.Path("card.png")});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    auto sa = Summary(a), sb = Summary(b);
    EXPECT_EQ(sa["errors"], 0) << a.err;
    EXPECT_EQ(sa["labels"].value(k_HowToLine, ""), "Drag back to aim \u2014 let go to fire");
    EXPECT_FALSE(sb["labels"].contains(k_HowToLine)) << b.out;
    EXPECT_TRUE(sb["labels"].contains("Canvas/Safe/Title")) << "the plain title card";
    PngImage pa, pb;
    ASSERT_TRUE(pa.Load(first.Path("card.png")));
    ASSERT_TRUE(pb.Load(later.Path("card.png")));
    ASSERT_EQ(pa.width, pb.width);
    ASSERT_EQ(pa.height, pb.height);
    // The title half is the same card; the lower half holds the lesson only on the first launch.
    EXPECT_EQ(DifferingPixels(pa, pb, 0, pa.height / 2), 0);
    EXPECT_GT(DifferingPixels(pa, pb, pa.height * 3 / 5, pa.height), pa.width * pa.height / 6);
}

TEST(FirstLaunch, TheCardHoldsEightSecondsOrUntilTappedAndNeverDelaysALaterLaunch) {
    struct Case {
        const char* what;
        bool stored;
        std::string dt;
        int frames;
        bool tap;
        bool stillOnCard;
    };
    const Case cases[] = {
        {"first, 60 fps, 7.9 s", false, "0.0166667", 474, false, true},
        {"first, 60 fps, 8.1 s", false, "0.0166667", 486, false, false},
        {"first, 30 fps, 7.9 s", false, "0.0333333", 237, false, true},
        {"first, 30 fps, 8.1 s", false, "0.0333333", 243, false, false},
        {"first, 120 fps, 7.9 s", false, "0.00833333", 948, false, true},
        {"first, 120 fps, 8.1 s", false, "0.00833333", 972, false, false},
        {"first, tapped at 1 s, 60 fps, 1.2 s", false, "0.0166667", 72, true, false},
        {"later, 60 fps, 0.85 s", true, "0.0166667", 51, false, false},
        {"later, 120 fps, 0.85 s", true, "0.00833333", 102, false, false},
    };
    // Every store and touches file is made first; then the runs go side by side.
    std::vector<std::unique_ptr<Scratch>> dirs;
    std::vector<std::vector<std::string>> extras;
    for (const Case& c : cases) {
        dirs.push_back(std::make_unique<Scratch>());
        Scratch& s = *dirs.back();
        extras.emplace_back();
        if (c.stored) {
            engine::PreferenceStore store(s.dir());
            ASSERT_TRUE(store.SetInt("Level", 120));
        }
        if (c.tap) {
            int at = static_cast<int>(std::lround(1.0 / std::stod(c.dt)));
            std::ofstream(s.Path("tap.txt")) << at << " 0 270 300 began\n" << at + 1 << " 0 270 300 ended\n";
            extras.back() = {"--touches", s.Path("tap.txt")};
        }
    }
    std::vector<std::future<testing_support::RunResult>> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Scratch& s = *dirs[i];
        const Case& c = cases[i];
        const std::vector<std::string>& extra = extras[i];
        runs.push_back(std::async(std::launch::async, [&s, &c, &extra] { return Launch(s, c.frames, c.dt, extra); }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        auto r = runs[i].get();
        const Case& c = cases[i];
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
        auto s = Summary(r);
        EXPECT_EQ(s["scene"] == "Startup", c.stillOnCard) << c.what << ": " << s["scene"];
    }
}

/// A held drag from frame 100, let go at frame 130: up and to the left, so the arc comes down on the
/// open track ahead and to the right.
std::string WriteHeldDrag(const Scratch& s) {
    std::ofstream(s.Path("drag.txt")) << "100 0 270 300 began\n101 0 200 480 moved\n130 0 200 480 ended\n";
    return s.Path("drag.txt");
}

std::vector<std::string> ShotArgs(const Scratch& s, int frames, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "--headless",           "--seed",    "4",          "--scene", "RunnerLevelEditor", "--frames",
        std::to_string(frames), "--summary", "--data-dir", s.dir(),   "--touches",         WriteHeldDrag(s)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double d = 0;
    for (int i = 0; i < static_cast<int>(a.size()); ++i)
        d += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(d);
}

TEST(AimingArc, TheRingSitsAtTheArcsEndAndTheBallComesDownThere) {
    Scratch aiming, shot;
    auto a = RunBoomrush(ShotArgs(aiming, 130, {"--screenshot", "129:" + aiming.Path("arc.png")}));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    auto arc = Summary(a)["feedback"]["arc"];
    ASSERT_TRUE(arc.is_object()) << a.out;
    // The ring lies on the ground under the drawn arc's last point.
    EXPECT_EQ(arc["ring"][0], arc["last"][0]);
    EXPECT_EQ(arc["ring"][2], arc["last"][2]);
    EXPECT_LT(arc["last"][1].get<double>(), 1.0) << "the arc ends on the ground, not on something";
    // In the picture: the gold pixels the aim added (the same frame without a finger has the runners'
    // own) gather round the point the summary projects.
    Scratch plain;
    auto n = RunBoomrush({"--headless", "--seed", "4", "--scene", "RunnerLevelEditor", "--frames", "130", "--data-dir",
                          plain.dir(), "--screenshot", "129:" + plain.Path("plain.png")});
    ASSERT_EQ(n.exitCode, 0) << n.err;
    PngImage p, q;
    ASSERT_TRUE(p.Load(aiming.Path("arc.png")));
    ASSERT_TRUE(q.Load(plain.Path("plain.png")));
    auto Gold = [](const unsigned char* c) { return c[0] > 220 && c[1] > 160 && c[1] < 225 && c[2] < 90; };
    double cx = arc["ringOnScreen"][0], cy = arc["ringOnScreen"][1];
    double sx = 0, sy = 0;
    int gold = 0;
    for (int y = static_cast<int>(cy) - 40; y < static_cast<int>(cy) + 40; ++y)
        for (int x = static_cast<int>(cx) - 60; x < static_cast<int>(cx) + 60; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            if (Gold(p.Pixel(x, y)) && !Gold(q.Pixel(x, y))) {
                ++gold;
                sx += x;
                sy += y;
            }
        }
    ASSERT_GT(gold, 40) << "no ring near (" << cx << ", " << cy << ")";
    EXPECT_NEAR(sx / gold, cx, 4.0);
    EXPECT_NEAR(sy / gold, cy, 4.0);

    // The same drag let go: the ball first touches down within one sample (0.1 s of flight) of the end.
    auto b = RunBoomrush(ShotArgs(shot, 260));
    ASSERT_EQ(b.exitCode, 0) << b.err;
    auto combat = Summary(b)["combat"];
    ASSERT_EQ(combat["shots"]["Normal"], 1);
    ASSERT_GE(combat["landings"].size(), 1u) << b.out;
    double spacing = Distance(arc["last"], arc["beforeLast"]);
    EXPECT_LE(Distance(combat["landings"][0], arc["last"]), spacing)
        << "landed at " << combat["landings"][0] << ", arc ends at " << arc["last"];
}

/// The content the binary uses, copied, with the "KO" pop's pictures taken out.
std::string ContentWithoutPopPictures(const Scratch& s) {
    std::string binary = BOOMRUSH_BINARY;
    std::string from = std::filesystem::path(binary).parent_path().string() + "/content";
    std::string to = s.Path("content");
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    std::ofstream(to + "/templates/effects/KoPop.json", std::ios::trunc)
        << R"({"name": "KoPop", "components": [{"type": "KoPop"}]})";
    return to;
}

TEST(KnockOut, AKoPopsUpOverTheKnockedOutOpponent) {
    // The held drag's shot knocks an opponent out. The summary's pop and its age give the frame it
    // first shows; the same run drawn with and without the pop's pictures is the same the frame before
    // and differs only where the pop is at that frame.
    const int fps = 60;         // the headless frame time
    const int lifeFrames = fps; // a pop lasts 1 s
    // Runs ending at most a pop's life apart: one of them ends while the pop is up.
    std::vector<int> ends;
    for (int end = 130 + lifeFrames - 10; end <= 330; end += lifeFrames - 10)
        ends.push_back(end);
    std::vector<std::unique_ptr<Scratch>> probes;
    std::vector<std::future<testing_support::RunResult>> runs;
    for (int end : ends) {
        probes.push_back(std::make_unique<Scratch>());
        const Scratch& s = *probes.back();
        runs.push_back(std::async(std::launch::async, [&s, end] { return RunBoomrush(ShotArgs(s, end)); }));
    }
    int popFrame = -1;
    for (size_t i = 0; i < runs.size(); ++i) {
        auto r = runs[i].get();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto pops = Summary(r)["feedback"]["koPops"];
        if (popFrame >= 0 || pops.empty()) continue;
        ASSERT_GE(Summary(r)["combat"]["knockOuts"].get<int>(), 1) << "a pop without a knock-out";
        ASSERT_EQ(pops.size(), 1u) << r.out;
        // The knock-out makes the pop after the frame's updates, so it is drawn in that frame and ages from
        // the next one on; the run's last frame is end - 1.
        popFrame = ends[i] - 1 - static_cast<int>(std::lround(pops[0]["age"].get<double>() * fps));
    }
    ASSERT_GE(popFrame, 1) << "no pop in any run: the shot knocks nobody out";
    Scratch with, without;
    const std::string before = std::to_string(popFrame - 1), at = std::to_string(popFrame);
    auto Pictures = [&](const Scratch& s) {
        return ShotArgs(
            s, popFrame + 1,
            {"--screenshot", before + ":" + s.Path("before.png"), "--screenshot", at + ":" + s.Path("at.png")});
    };
    std::string content = ContentWithoutPopPictures(without);
    auto a = RunBoomrush(Pictures(with));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    setenv("BOOMRUSH_CONTENT", content.c_str(), 1);
    auto b = RunBoomrush(Pictures(without));
    unsetenv("BOOMRUSH_CONTENT");
    ASSERT_EQ(b.exitCode, 0) << b.err;
    {
        PngImage pa, pb;
        ASSERT_TRUE(pa.Load(with.Path("before.png")));
        ASSERT_TRUE(pb.Load(without.Path("before.png")));
        EXPECT_EQ(DifferingPixels(pa, pb, 0, pa.height), 0) << "a pop already at frame " << before;
    }
    // The summary at the end of the drawn run is the pop at its first frame.
    auto pops = Summary(a)["feedback"]["koPops"];
    ASSERT_EQ(pops.size(), 1u) << a.out;
    double px = pops[0]["onScreen"][0], py = pops[0]["onScreen"][1];
    PngImage pa, pb;
    ASSERT_TRUE(pa.Load(with.Path("at.png")));
    ASSERT_TRUE(pb.Load(without.Path("at.png")));
    int inside = 0, outside = 0, yellow = 0;
    int left = pa.width, right = -1, top = pa.height, bottom = -1;
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x) {
            const unsigned char *p = pa.Pixel(x, y), *q = pb.Pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 60) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            bool near = std::abs(x - px) < 70 && std::abs(y - py) < 50;
            (near ? inside : outside) += 1;
            if (near && p[0] > 230 && p[1] > 180 && p[2] < 110) ++yellow;
        }
    EXPECT_GT(inside, 300) << "the pop is drawn at (" << px << ", " << py << ")";
    // A few glyph edges elsewhere may shift when the letters join the text atlas.
    EXPECT_LT(outside, inside / 20) << "differences from (" << left << ", " << top << ") to (" << right << ", "
                                    << bottom << "), the pop at (" << px << ", " << py << ")";
    EXPECT_GT(yellow, 40) << "the yellow letters";
    // Over the opponent: above the ground, at the height of the overhead labels.
    EXPECT_GT(pops[0]["position"][1].get<double>(), 2.0);
}

} // namespace
