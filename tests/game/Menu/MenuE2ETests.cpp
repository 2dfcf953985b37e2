/*
 * Runs the real game binary headless and judges it from outside, by its JSON summary, its saved
 * preferences and a screenshot. Each test prepares a data directory and, where needed, a file of
 * scripted taps, then passes both on the command line. Runs that share a data directory also share
 * saved progress, so the order of runs matters there.
 */
#include "engine/prefs/PreferenceStore.h"
#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A private copy of the PNG reader for looking at the pictures the binary writes.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Where the menu's buttons are on the 540 x 960 headless screen (pixels from the bottom left).
constexpr int k_StartX = 270, k_StartY = 130;
// The race's results button.
constexpr int k_NextX = 270, k_NextY = 50;

// Every test gets its own temporary directory. The destructor removes it even when a fatal check
// ends the test early.
struct MenuRun : ::testing::Test {
    std::string dir = testing_support::MakeTempDir("boomrush-menu-e2e");
    ~MenuRun() override { fs::remove_all(dir); }

    /// A data directory holding a player who has raced before.
    std::string ReturningPlayer(const std::string& name) {
        std::string data = dir + "/" + name;
        // The store is local to this function, so it is gone before the binary opens the same
        // directory.
        engine::PreferenceStore store(data);
        store.SetInt("Level", 4);
        store.SetString("PlayerName", "Ana");
        store.SetInt("Destroyed", 9);
        return data;
    }
    // Writes each tap as a press and a release three frames later. A tap {90, {270, 130}} becomes
    // "90 0 270 130 Began" and "93 0 270 130 Ended". The stream closes on return, so the file is
    // complete before the binary reads it.
    std::string Touches(const std::string& name, const std::vector<std::pair<long long, std::pair<int, int>>>& taps) {
        std::string path = dir + "/" + name;
        std::ofstream out(path);
        for (auto& [frame, at] : taps) {
            out << frame << " 0 " << at.first << " " << at.second << " Began\n";
            out << frame + 3 << " 0 " << at.first << " " << at.second << " Ended\n";
        }
        return path;
    }
    // Parsing is told not to throw: broken output gives a discarded value, which is_object()
    // reports as false. A failed exit code is recorded together with the binary's error text.
    static Json Summary(const testing_support::RunResult& r) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Json::parse(r.out, nullptr, false);
    }
};

TEST_F(MenuRun, FirstLaunchShowsTheSplashThenGoesStraightIntoTheRace) {
    std::string data = dir + "/fresh";
    struct Case {
        const char* frames;
        const char* scene;
    };
    // The splash stays 0.75 s; the menu then sends a level-1 player on at once.
    for (Case c : {Case{"20", "Startup"}, Case{"120", "RunnerLevelEditor"}}) {
        // Both runs use one data directory, so the second starts from whatever the first left
        // there.
        Json j = Summary(RunBoomrush({"--headless", "--frames", c.frames, "--summary", "--data-dir", data}));
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["scene"], c.scene) << c.frames << " frames";
        EXPECT_EQ(j["errors"], 0);
        if (std::string(c.scene) == "Startup") {
            EXPECT_EQ(j["labels"]["Canvas/Title"], "BOOMRUSH");
        }
    }
    engine::PreferenceStore store(data);
    EXPECT_EQ(store.GetInt("Level"), std::optional<int>(120)) << "the race began";
}

TEST_F(MenuRun, MenuStartRaceResultsNextAndBackToTheMenu) {
    // The same run twice: the first finds out when the results show, the second taps Next then.
    std::string probeData = ReturningPlayer("probe"), data = ReturningPlayer("loop");
    std::vector<std::pair<long long, std::pair<int, int>>> taps = {{90, {k_StartX, k_StartY}}};
    std::vector<std::string> common = {"--headless", "--seed", "5", "--summary"};
    // Appends to a copy of the common arguments, so both runs get the same seed and neither sees
    // the other's extras.
    auto args = [&](std::vector<std::string> more) {
        std::vector<std::string> a = common;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // With --until-results the run picks its own length, and its frame count gives the timing for
    // the second run. It has its own data directory, so what it saves cannot change the player of
    // the second run.
    Json probe = Summary(RunBoomrush(args({"--until-results", "--scene", "Startup", "--touches",
                                           Touches("probe.txt", taps), "--data-dir", probeData})));
    ASSERT_TRUE(probe.is_object());
    ASSERT_EQ(probe["scene"], "RunnerLevelEditor") << "the start button started the race";
    ASSERT_TRUE(probe["race"]["finished"].get<bool>());
    long long resultsDone = probe["frames"].get<long long>();

    // The same seed and the same first tap make the second race follow the first, so a frame
    // number from the probe still fits. If the probe took 3000 frames, Next is pressed at 2980 and
    // released at 2983, the run ends after 3090, and the picture is taken at 3089.
    taps.push_back({resultsDone - 20, {k_NextX, k_NextY}});
    long long end = resultsDone + 90;
    std::string shot = dir + "/menu-after-race.png";
    Json j = Summary(RunBoomrush(args({"--frames", std::to_string(end), "--touches", Touches("loop.txt", taps),
                                       "--screenshot", std::to_string(end - 1) + ":" + shot, "--data-dir", data})));
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["scene"], "MainMenu") << "Next went back to the menu";
    EXPECT_EQ(j["errors"], 0);
    int level = probe["race"]["playerPosition"] == 1 ? 121 : 120;
    EXPECT_EQ(j["labels"]["Canvas/Info/Level"], "Level " + std::to_string(level)) << "and the menu stayed";
    EXPECT_EQ(j["labels"]["Canvas/NameField/Text"], "Ana");
    // The kills of the race are added to the 9 the player came with: 3 knocked out would show as
    // 12.
    EXPECT_EQ(j["labels"]["Canvas/Info/Kills"], "Destroyed enemies: " + std::to_string(9 + probe["race"]["knockedOut"].get<int>()));

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << "the menu picture was written";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Turns bottom-left screen coordinates into the picture's rows, which start at the top: y 130
    // of a 960 high picture is row 829. The 3 in the stride matches the three channels asked of
    // stbi_load.
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3u;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto start = at(k_StartX - 150, k_StartY);
    EXPECT_GT(start[1], start[0] + 60) << "green start button";
    // Clouds drift across the top; on average the band is still sky blue.
    long red = 0, blue = 0;
    // Sums 60 rows of 540 pixels, so the check below asks for blue to lead red by more than 25 per
    // pixel on average, and single white clouds cannot fail it.
    for (int y = 900; y < 960; ++y)
        for (int x = 0; x < w; ++x) {
            red += at(x, y)[0];
            blue += at(x, y)[2];
        }
    EXPECT_GT(blue, red + 25L * 60L * w) << "blue sky at the top";
    stbi_image_free(px);
}

TEST_F(MenuRun, TenMinutesOfMenuDoNotGrowTheScene) {
    std::string data = ReturningPlayer("idle");
    // Returns the object count after the given number of frames of 0.1 s each: 600 frames are one
    // minute, 6000 are ten.
    auto objects = [&](const char* frames) {
        Json j = Summary(RunBoomrush({"--headless", "--scene", "MainMenu", "--fixed-dt", "0.1", "--frames", frames,
                                      "--summary", "--data-dir", data}));
        EXPECT_EQ(j["scene"], "MainMenu");
        EXPECT_EQ(j["errors"], 0);
        return j["objects"].get<long long>();
    };
    long long minute = objects("600"), tenMinutes = objects("6000");
    EXPECT_GT(minute, 50) << "the backdrop is there";
    // The margin of 40 allows for a different number of passing objects at the two moments. A leak
    // of one object every ten seconds would add 54 in the nine extra minutes and fail.
    EXPECT_LE(tenMinutes, minute + 40) << "runners, barrels and effects are removed as they go";
}

} // namespace
