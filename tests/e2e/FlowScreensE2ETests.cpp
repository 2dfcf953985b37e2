#include "engine/prefs/PreferenceStore.h"
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The gallery scene shows the flow's views in hierarchy order, one second each from frame 1 (60 frames
// at the headless run's 1/60 s); a picture is taken in the middle of each.
const std::vector<std::string> k_Views = {"SplashScreen",         "MainMenu", "SettingsMenu", "ShopView",
                                          "LevelSelectionScreen", "Hud",      "PauseMenu",    "GameoverScreen",
                                          "LevelCompleteScreen"};
int FrameOf(const std::string& view) {
    auto it = std::find(k_Views.begin(), k_Views.end(), view);
    return 31 + 60 * static_cast<int>(it - k_Views.begin());
}

struct Shot : testing_support::PngImage {
    /// Pixels of the box around (x, y), `r` each way.
    template <class F> int Around(int x, int y, int r, F test) const { return Count(x - r, y - r, x + r, y + r, test); }
};

bool Yellow(const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 110; }
bool Green(const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }
/// The cards' and buttons' dark navy.
bool Navy(const unsigned char* p) { return p[0] < 70 && p[1] < 80 && p[2] < 110 && p[2] > p[0]; }
/// The sky of the gallery's 3D view, seen around the HUD.
bool Pale(const unsigned char* p) { return p[0] > 150 && p[1] > 180 && p[2] > 200; }

struct FlowScreens : ::testing::Test {
    std::string dir = testing_support::MakeTempDir("boomrush-flow-screens");
    FlowScreens() {
        // Something banked, for the shop to show.
        engine::PreferenceStore store(dir + "/data");
        store.SetInt("Currency", 1234);
        store.SetFloat("Xp", 5678.5f);
        store.SetInt("LevelProgress", 2);
    }
    ~FlowScreens() override { fs::remove_all(dir); }

    /// Runs the gallery and loads a picture of each view.
    std::map<std::string, Shot> Gallery(const std::string& size, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--scene", "ScreenGallery", "--size",     size,
                                      "--frames",   "540",     "--summary",     "--data-dir", dir + "/data"};
        for (const std::string& v : k_Views)
            args.insert(args.end(), {"--screenshot", std::to_string(FrameOf(v)) + ":" + dir + "/" + v + ".png"});
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunBoomrush(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json summary = Json::parse(r.out, nullptr, false);
        EXPECT_EQ(summary.value("errors", -1), 0) << r.out << r.err;
        EXPECT_EQ(summary["flow"]["view"], k_Views.back());
        std::map<std::string, Shot> shots;
        for (const std::string& v : k_Views)
            EXPECT_TRUE(shots[v].Load(dir + "/" + v + ".png")) << v;
        return shots;
    }
};

TEST_F(FlowScreens, EveryScreenDrawsItsCardsButtonsAndStarsOnAPortraitPhone) {
    auto shots = Gallery("540x960");
    // 540 x 960 pixels show the 1080 x 1920 layout at half size.
    const Shot& menu = shots["MainMenu"];
    EXPECT_GT(menu.Around(270, 160, 30, Yellow), 300) << "the title";
    EXPECT_GT(menu.Around(270, 660, 30, Green), 1500) << "START";
    EXPECT_GT(menu.Around(490, 50, 30, Navy), 1000) << "the settings button in the corner";
    // The splash card and the settings and shop cards sit in the middle over the backdrop.
    EXPECT_GT(shots["SplashScreen"].Around(270, 350, 30, Yellow), 300) << "the splash title";
    EXPECT_GT(shots["SettingsMenu"].Around(270, 480, 30, Navy), 1500) << "the settings card";
    EXPECT_GT(shots["ShopView"].Around(405, 375, 20, Yellow), 100) << "the banked gold";
    EXPECT_EQ(shots["ShopView"].Around(405, 455, 20, Yellow), 0) << "the banked XP is not gold";
    // The level grid: three to a row, the first three open (orange), the last two greyed.
    const Shot& levels = shots["LevelSelectionScreen"];
    auto orange = [](const unsigned char* p) { return p[0] > 220 && p[1] > 140 && p[1] < 200 && p[2] < 80; };
    auto grey = [](const unsigned char* p) {
        return p[0] > 70 && p[0] < 110 && p[1] > 80 && p[1] < 120 && p[2] > 100 && p[2] < 140;
    };
    // Button centres: rows 80 and 215 pixels below the card's top (220), its padding and cells of 220 units
    // 50 apart; the short second row centred.
    const int centres[5][2] = {{135, 300}, {270, 300}, {405, 300}, {202, 435}, {337, 435}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Left of the number, inside the button.
        const int x = centres[i][0] - 35, y = centres[i][1];
        if (i < 3) {
            EXPECT_GT(levels.Around(x, y, 8, orange), 200);
        } else {
            EXPECT_EQ(levels.Around(x, y, 8, orange), 0);
            EXPECT_GT(levels.Around(x, y, 8, grey), 200);
        }
    }
    EXPECT_GT(levels.Around(270, 725, 25, Green), 1000) << "QUICK PLAY";
    // Pause, game over and level complete: cards with their green first button.
    EXPECT_GT(shots["PauseMenu"].Around(270, 470, 30, Green), 1500) << "CONTINUE";
    EXPECT_GT(shots["GameoverScreen"].Around(270, 485, 30, Green), 1500) << "PLAY AGAIN";
    const Shot& complete = shots["LevelCompleteScreen"];
    // Two of the three stars shine (the gallery's two keys); the third is only its dark outline.
    EXPECT_GT(complete.Around(150, 355, 15, Yellow), 700) << "left star";
    EXPECT_GT(complete.Around(270, 335, 15, Yellow), 700) << "middle star";
    EXPECT_EQ(complete.Around(390, 355, 15, Yellow), 0) << "right star";
    EXPECT_GT(complete.Around(390, 355, 15, Navy), 700);
    // The HUD leaves the view clear: its gold and pause sit in the top right corner.
    const Shot& hud = shots["Hud"];
    EXPECT_GT(hud.Around(490, 100, 25, Navy), 1500) << "the pause button";
    EXPECT_GT(hud.Count(0, 400, 540, 960, Pale), 540 * 500) << "nothing over the lower screen";
}

TEST_F(FlowScreens, TheHudsPauseButtonStaysInsideTheSafeArea) {
    // The top 100 pixels are a notch.
    auto shots = Gallery("540x960", {"--safe-area", "0,0,540,860"});
    const Shot& hud = shots["Hud"];
    EXPECT_EQ(hud.Count(440, 0, 540, 100, Navy), 0) << "nothing of the HUD under the notch";
    EXPECT_GT(hud.Around(490, 200, 25, Navy), 1500) << "the pause button moved down by the notch";
    // A menu's backdrop still fills the whole screen, the notch too.
    EXPECT_EQ(shots["MainMenu"].Count(0, 0, 200, 100, Navy), 0);
    EXPECT_GT(shots["MainMenu"].Count(0, 0, 200, 100, [](const unsigned char* p) { return p[2] > 200; }), 19000);
}

TEST_F(FlowScreens, AWideWindowKeepsTheColumnInTheMiddleAndTheCornersInTheCorners) {
    auto shots = Gallery("900x700");
    // 700 / 1920 pixels per unit; the canvas is wider than the layout, centred.
    const double k = 700.0 / 1920.0;
    auto fromTop = [&](double units) { return static_cast<int>(units * k); };
    const Shot& menu = shots["MainMenu"];
    // Boxes beside the labels and icons, inside the buttons.
    EXPECT_GT(menu.Around(350, 700 - fromTop(600), 12, Green), 400) << "START in the middle";
    EXPECT_GT(menu.Around(900 - fromTop(100), fromTop(100), 25, Navy), 800) << "settings in the top right corner";
    EXPECT_GT(shots["Hud"].Around(900 - fromTop(100), fromTop(200), 20, Navy), 600) << "pause in the top right corner";
    // NEXT is 400 units below the middle: the card's centre is 40 above it, its bottom 590 below that, and
    // the button 150 above the bottom.
    EXPECT_GT(shots["LevelCompleteScreen"].Around(350, 350 + fromTop(400), 12, Green), 400) << "NEXT";
}

TEST_F(FlowScreens, ThroughTheBootSceneUnderANotchTheGridTheHudInALevelAndThePauseCardShow) {
    // A 100-pixel notch at the top: controls anchored to the top move down 100 pixels, centred ones 50.
    // START (bottom), the first level's button (centred card), then the HUD's pause button (top right).
    std::string touches = dir + "/touches.txt";
    std::ofstream(touches) << "190 0 270 300 Began\n191 0 270 300 Ended\n"
                           << "240 0 135 610 Began\n241 0 135 610 Ended\n"
                           << "450 0 490 760 Began\n451 0 490 760 Ended\n";
    auto r =
        RunBoomrush({"--headless", "--scene", "Boot", "--frames", "500", "--data-dir", dir + "/data", "--safe-area",
                     "0,0,540,860", "--touches", touches, "--summary", "--screenshot", "235:" + dir + "/levels.png",
                     "--screenshot", "420:" + dir + "/hud.png", "--screenshot", "490:" + dir + "/pause.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json summary = Json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_EQ(summary["errors"], 0) << r.err;
    EXPECT_EQ(summary["flow"]["state"], "Pause 0");
    EXPECT_EQ(summary["flow"]["view"], "PauseMenu");
    EXPECT_EQ(summary["flow"]["timeScale"], 0.0);
    EXPECT_EQ(summary["flow"]["level"], 0);

    Shot levels, hud, pause;
    ASSERT_TRUE(levels.Load(dir + "/levels.png"));
    ASSERT_TRUE(hud.Load(dir + "/hud.png"));
    ASSERT_TRUE(pause.Load(dir + "/pause.png"));
    auto orange = [](const unsigned char* p) { return p[0] > 220 && p[1] > 140 && p[1] < 200 && p[2] < 80; };
    // Stored progress 2: levels 1 to 3 open, 4 and 5 greyed (the grid 50 pixels lower than without a notch).
    const int centres[5][2] = {{135, 350}, {270, 350}, {405, 350}, {202, 485}, {337, 485}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(levels.Around(centres[i][0] - 35, centres[i][1], 8, orange) > 200, i < 3) << "level " << i + 1;
    EXPECT_EQ(hud.Count(440, 0, 540, 100, Navy), 0) << "nothing of the HUD under the notch";
    EXPECT_GT(hud.Around(490, 200, 25, Navy), 1500) << "the pause button, below the notch, over the level";
    EXPECT_GT(pause.Around(270, 520, 30, Green), 1500) << "CONTINUE";
}

TEST_F(FlowScreens, ThroughTheBootSceneSettingsAndShopOpenOverTheMenuAndASwitchIsKept) {
    // The gear, the music switch, the settings card's BACK, SHOP, the shop card's BACK below its goods (pixels from the
    // bottom left of a 540 x 960 picture); the menu shows from about frame 125.
    std::string touches = dir + "/touches.txt";
    std::ofstream(touches) << "150 0 490 910 Began\n151 0 490 910 Ended\n"
                           << "170 0 425 640 Began\n171 0 425 640 Ended\n"
                           << "190 0 270 240 Began\n191 0 270 240 Ended\n"
                           << "210 0 270 185 Began\n211 0 270 185 Ended\n"
                           << "230 0 270 110 Began\n231 0 270 110 Ended\n";
    auto run = [&](int frames, std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless",           "--scene",   "Boot",       "--frames",
                                      std::to_string(frames), "--summary", "--data-dir", dir + "/menus"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunBoomrush(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json j = Json::parse(r.out, nullptr, false);
        EXPECT_TRUE(j.is_object()) << r.out;
        EXPECT_EQ(j.value("errors", -1), 0) << r.err;
        return j;
    };
    struct Step {
        int frames;
        const char* view;
        std::vector<std::string> history;
    };
    // Each overlay opens with the menu kept in the history and its BACK returns to it.
    const Step steps[] = {{165, "SettingsMenu", {"SplashScreen", "MainMenu"}},
                          {200, "MainMenu", {"SplashScreen"}},
                          {220, "ShopView", {"SplashScreen", "MainMenu"}},
                          {240, "MainMenu", {"SplashScreen"}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frames);
        Json j = run(step.frames, {"--touches", touches});
        EXPECT_EQ(j["flow"]["view"], step.view);
        EXPECT_EQ(j["flow"]["history"], Json(step.history));
        EXPECT_EQ(j["flow"]["state"], "MainMenu");
        std::filesystem::remove_all(dir + "/menus");
    }
    // The switch turned music off; the audio manager stored it on its way out, and the next run reads it.
    run(240, {"--touches", touches});
    Json next = run(1, {});
    EXPECT_EQ(next["saved"]["AudioSettings"], "{\"EnableMusic\":false,\"EnableSfx\":true,\"MasterVolume\":0.25}");
}

} // namespace
