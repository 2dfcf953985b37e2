// The opponents' overhead place labels seen through the real binary never draw over the power-up
// panel. A seeded bot race is drawn twice at the same frames: once as it is, once from a copy of the
// content whose overhead canvases are switched off (nothing in the race reads them, so the race is the
// same). Where the panel's body covers the screen the two pictures are the same to the bit, while just
// beside its edge the labels show: they pass behind it. A notch on the right (--safe-area) brings the
// panel in over the track, where the runners ahead and their labels are.
#include "tests/e2e/BotRun.h"
#include "tests/support/PngImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::PngImage;
using testing_support::RunBoomrush;

namespace {

/// Seed 3 at 60 frames a second: the roulette shows from about frame 1530 to 1990, and from about
/// 1590 to 1770 the runners ahead of the player carry their labels across the panel's left edge.
const char* const k_Seed = "3";
const char* const k_Dt = "0.0166667";
constexpr int k_FirstFrame = 1590, k_LastFrame = 1770, k_Step = 20;
/// The usable screen ends 340 pixels from the left of the 540 x 960 picture.
const char* const k_SafeArea = "0,0,340,960";

/// The power-up panel in pixels from the top left: 260 x 600 canvas units at half scale, its centre
/// 170 units in from the safe area's right edge and 470 down from the top.
constexpr int k_PanelLeft = 340 - 150, k_PanelRight = 340 - 20, k_PanelTop = 85, k_PanelBottom = 385;
/// Its body: inside its soft edge, below its title (glyphs share an atlas with the labels' own, so
/// where the title's glyphs lie in it depends on which labels were baked first, which moves a pixel
/// of their edge) and above its rounded lower corners.
constexpr int k_BodyLeft = k_PanelLeft + 2, k_BodyRight = k_PanelRight - 2, k_BodyTop = k_PanelTop + 40,
              k_BodyBottom = k_PanelBottom - 14;

/// Switches off the Canvas of the "Overhead" child of a runner template, in place.
::testing::AssertionResult SwitchOffOverhead(const std::string& path) {
    std::ifstream in(path);
    nlohmann::ordered_json t = nlohmann::ordered_json::parse(in, nullptr, false);
    in.close();
    if (t.is_discarded()) return ::testing::AssertionFailure() << path << " does not parse";
    bool done = false;
    for (auto& child : t["children"]) {
        if (child.value("name", "") != "Overhead") continue;
        for (auto& c : child["components"])
            if (c.value("type", "") == "Canvas") {
                c["enabled"] = false;
                done = true;
            }
    }
    if (!done) return ::testing::AssertionFailure() << path << " has no Overhead canvas";
    // The copy may hold links to the source tree: a new file, never a write through one.
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::trunc) << t.dump(1);
    return ::testing::AssertionSuccess();
}

/// The binary's content, copied, with every opponent's overhead display switched off.
std::string ContentWithoutLabels(const Scratch& s) {
    std::string from = std::filesystem::path(BOOMRUSH_BINARY).parent_path().string() + "/content";
    std::string to = s.Path("content");
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    for (const char* name : {"Enemy.json", "EnemyGiant.json"})
        EXPECT_TRUE(SwitchOffOverhead(to + "/templates/race/" + name));
    return to;
}

std::vector<int> Frames() {
    std::vector<int> frames;
    for (int f = k_FirstFrame; f <= k_LastFrame; f += k_Step)
        frames.push_back(f);
    return frames;
}

struct Race {
    nlohmann::json summary;
    std::vector<PngImage> pictures;
};

/// The seeded bot race drawn at Frames(), from this content folder (empty: the binary's own).
Race Draw(const std::string& content) {
    Scratch data;
    std::vector<std::string> args = {"--headless",  "--seed",   k_Seed,      "--autoplay",
                                     "--fixed-dt",  k_Dt,       "--frames",  std::to_string(k_LastFrame + 1),
                                     "--safe-area", k_SafeArea, "--summary", "--data-dir",
                                     data.dir()};
    for (int f : Frames()) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(f) + ":" + data.Path(std::to_string(f) + ".png"));
    }
    if (!content.empty()) setenv("BOOMRUSH_CONTENT", content.c_str(), 1);
    auto r = RunBoomrush(args);
    unsetenv("BOOMRUSH_CONTENT");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Race race;
    race.summary = Summary(r);
    for (int f : Frames()) {
        race.pictures.emplace_back();
        EXPECT_TRUE(race.pictures.back().Load(data.Path(std::to_string(f) + ".png"))) << "frame " << f;
    }
    return race;
}

/// Pixels of [x0, x1) x [y0, y1) whose colour differs at all between two pictures.
int Differing(const PngImage& a, const PngImage& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height) return -1;
    return a.Count(x0, y0, x1, y1, [&](const unsigned char* p) {
        const unsigned char* q = &b.rgb[static_cast<size_t>(p - a.rgb.data())];
        return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    });
}

/// The panel's yellow "POWER-UP" title is on screen.
bool PanelShows(const PngImage& p) {
    return p.Count(k_PanelLeft + 5, k_PanelTop + 5, k_PanelRight - 5, k_PanelTop + 35,
                   [](const unsigned char* c) { return c[0] > 200 && c[1] > 170 && c[2] < 120; }) > 300;
}

TEST(LabelsUnderPanel, AnOverheadLabelPassingBehindThePowerUpPanelIsHiddenThereAndShownBesideIt) {
    Scratch scratch;
    Race shown = Draw({});
    Race hidden = Draw(ContentWithoutLabels(scratch));
    ASSERT_EQ(shown.pictures.size(), Frames().size());
    ASSERT_EQ(hidden.pictures.size(), Frames().size());
    EXPECT_EQ(shown.summary["errors"], 0) << shown.summary.dump();
    EXPECT_EQ(hidden.summary["errors"], 0) << hidden.summary.dump();
    // The same race either way; only the labels differ.
    for (const char* key : {"frames", "time", "race", "combat"})
        EXPECT_EQ(shown.summary[key], hidden.summary[key]) << key;
    EXPECT_TRUE(shown.summary["labels"].contains("RaceManagers/Canvas/Safe/Roulette/Title"));

    int edgeCrossings = 0;
    for (size_t i = 0; i < Frames().size(); ++i) {
        const PngImage &a = shown.pictures[i], &b = hidden.pictures[i];
        int frame = Frames()[i];
        ASSERT_EQ(a.width, 540);
        ASSERT_EQ(a.height, 960);
        EXPECT_TRUE(PanelShows(a)) << "frame " << frame;
        EXPECT_EQ(Differing(a, b, k_BodyLeft, k_BodyTop, k_BodyRight, k_BodyBottom), 0)
            << "frame " << frame << ": a label draws over the power-up panel";
        // Label pixels right against the panel's left edge: a label runs on behind it.
        if (Differing(a, b, k_PanelLeft - 6, k_BodyTop, k_PanelLeft, k_BodyBottom) >= 20) ++edgeCrossings;
    }
    EXPECT_GE(edgeCrossings, 6) << "the labels no longer pass behind the panel in this race: choose other frames";
}

} // namespace
