/*
 * Runs the binary headless on a UI scene and judges the result from its screenshots, its JSON
 * summary and its exit status. A scripted tap falls between two captures, so one picture shows the
 * button at rest and the next shows it held. The summary, written after the release, then tells
 * what the tap changed. A second test feeds malformed safe areas to the command line and expects
 * the run to stop.
 */
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/PngImage.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

struct Shot : testing_support::PngImage {
    /// A pixel at canvas units of the 1080 x 1920 layout (origin bottom-left) in a 540 x 960 picture.
    std::array<int, 3> At(float cx, float cy) const {
        // Canvas units are halved, and y is flipped because the picture's rows run from the top.
        // Canvas (300, 670) becomes x 150 and row 960 - 1 - 335 = 624.
        int x = static_cast<int>(cx * 0.5f), y = height - 1 - static_cast<int>(cy * 0.5f);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    /// Pixels at least this bright in all channels, sampled every other canvas unit.
    int BrightIn(float x0, float y0, float x1, float y1, int min = 235) const {
        int n = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2) {
                auto p = At(x, y);
                // The condition adds 1 when all three channels reach the minimum and 0 otherwise.
                n += p[0] >= min && p[1] >= min && p[2] >= min;
            }
        return n;
    }
};

// The UiShowcase scene: a card with a title, a 60 % filled bar, a hint and a Play button that hides the hint.
TEST(UiCanvasE2E, TestCanvasDrawsAndItsButtonAnswersAScriptedTap) {
    std::string dir = testing_support::MakeTempDir("boomrush-ui");
    std::string touches = dir + "/tap.txt", before = dir + "/before.png", pressed = dir + "/pressed.png";
    // Pixel (270, 335) is canvas (540, 670), the same height as the button sample taken below.
    std::ofstream(touches) << "# the Play button's centre in pixels\n2 0 270 335 Began\n3 0 270 335 Ended\n";
    auto r = RunBoomrush({"--headless", "--scene", "UiShowcase", "--frames", "6", "--touches", touches, "--screenshot",
                          "1:" + before, "--screenshot", "2:" + pressed, "--summary", "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Shot p, held;
    ASSERT_TRUE(p.Load(before));
    ASSERT_TRUE(held.Load(pressed));
    // The factor of one half in At holds only for a picture of this width.
    ASSERT_EQ(p.width, 540);
    auto fill = p.At(400, 1110), empty = p.At(800, 1110), button = p.At(300, 670);
    EXPECT_GT(fill[0], 230);
    EXPECT_GT(fill[1], 170);
    EXPECT_LT(fill[2], 70);
    EXPECT_LT(empty[0] + empty[1] + empty[2], 80);
    EXPECT_GT(button[1], 150);
    EXPECT_LT(button[0], 90);
    EXPECT_GT(p.BrightIn(140, 1330, 940, 1450), 150) << "title letters";
    // White at 80 % over black is about 204, below the default minimum of 235, hence the lower
    // limit of 170.
    EXPECT_GT(p.BrightIn(140, 880, 940, 980, 170), 40) << "hint letters, 80 % opaque";
    EXPECT_EQ(p.BrightIn(0, 1800, 1080, 1920), 0) << "nothing drawn above the card";
    EXPECT_LT(held.At(300, 670)[1], button[1] - 20) << "pressed tint";

    auto summary = nlohmann::json::parse(r.out);
    const auto& labels = summary.at("labels");
    EXPECT_EQ(labels.at("Canvas/Card/Title"), "Boomrush");
    EXPECT_EQ(labels.at("Canvas/Card/Play/Label"), "Play");
    EXPECT_FALSE(labels.contains("Canvas/Card/Hint")) << "the tap hid the hint";
    EXPECT_EQ(summary.at("errors"), 0);
    std::filesystem::remove_all(dir);
}

TEST(UiCanvasE2E, MalformedSafeAreaStopsTheRunWithAReason) {
    // In turn: too few values, a negative size, letters, too many values.
    for (const char* bad : {"1,2,3", "0,80,1080,-5", "a,b,c,d", "0,80,1080,2200,9"}) {
        auto r = RunBoomrush({"--headless", "--frames", "1", "--safe-area", bad});
        EXPECT_NE(r.exitCode, 0) << bad;
        EXPECT_NE(r.err.find("--safe-area"), std::string::npos) << bad << ": " << r.err;
    }
    // A well-formed area must pass, which shows that the failures above come from the values and
    // not from the option itself.
    EXPECT_EQ(RunBoomrush({"--headless", "--frames", "1", "--safe-area", "0,80,540,800"}).exitCode, 0);
}

} // namespace
