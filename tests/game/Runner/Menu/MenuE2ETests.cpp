#include "engine/prefs/PreferenceStore.h"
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
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Where the menu's buttons are on the 540 x 960 headless screen (pixels from the bottom left).
constexpr int k_StartX = 270, k_StartY = 130;
// The settings button, the two switches and the close button of the settings panel.
constexpr int k_GearX = 490, k_GearY = 910;
constexpr int k_SwitchX = 395, k_MusicY = 555, k_SoundY = 470;
constexpr int k_CloseX = 270, k_CloseY = 365;
// The race's results button.
constexpr int k_NextX = 270, k_NextY = 50;

/// A PNG the binary wrote, read back; pixels addressed from the bottom left like touches.
struct Picture : testing_support::PngImage {
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    /// Pixels around (x, y) that are clearly green.
    int GreenAround(int x, int y, int r) const {
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                auto c = At(x + dx, y + dy);
                n += c[1] > c[0] + 60 && c[1] > c[2] + 40;
            }
        return n;
    }
};

struct MenuRun : ::testing::Test {
    std::string dir = testing_support::MakeTempDir("boomrush-menu-e2e");
    ~MenuRun() override { fs::remove_all(dir); }

    /// A data directory holding a player who has raced before.
    std::string ReturningPlayer(const std::string& name) {
        std::string data = dir + "/" + name;
        engine::PreferenceStore store(data);
        store.SetInt("Level", 4);
        store.SetString("PlayerName", "Ana");
        store.SetInt("Destroyed", 9);
        return data;
    }
    std::string Touches(const std::string& name, const std::vector<std::pair<long long, std::pair<int, int>>>& taps) {
        std::string path = dir + "/" + name;
        std::ofstream out(path);
        for (auto& [frame, at] : taps) {
            out << frame << " 0 " << at.first << " " << at.second << " Began\n";
            out << frame + 3 << " 0 " << at.first << " " << at.second << " Ended\n";
        }
        return path;
    }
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
    // A first launch keeps the card up for its how-to until a tap or 8 s (480 frames at 60); the menu
    // then sends a level-1 player on at once.
    for (Case c : {Case{"20", "Startup"}, Case{"470", "Startup"}, Case{"486", "RunnerLevelEditor"}}) {
        Json j = Summary(RunBoomrush({"--headless", "--frames", c.frames, "--summary", "--data-dir", data}));
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["scene"], c.scene) << c.frames << " frames";
        EXPECT_EQ(j["errors"], 0);
        if (std::string(c.scene) == "Startup") {
            EXPECT_EQ(j["labels"]["Canvas/Safe/Title"], "BOOMRUSH");
        }
    }
    engine::PreferenceStore store(data);
    EXPECT_EQ(store.GetInt("Level"), std::optional<int>(120)) << "the race began";
}

TEST_F(MenuRun, MenuStartRaceResultsNextAndBackToTheMenu) {
    std::string data = ReturningPlayer("loop");
    // Start once; then keep tapping where the results' Next button appears. During the race those
    // taps are shots, on the menu they hit nothing, so the run ends on the menu only through Next.
    std::vector<std::pair<long long, std::pair<int, int>>> taps = {{90, {k_StartX, k_StartY}}};
    for (long long f = 1500; f < 5300; f += 25)
        taps.push_back({f, {k_NextX, k_NextY}});
    const long long end = 5400;
    std::string shot = dir + "/menu-after-race.png";
    Json j = Summary(RunBoomrush({"--headless", "--seed", "5", "--summary", "--frames", std::to_string(end),
                                  "--touches", Touches("loop.txt", taps), "--screenshot",
                                  std::to_string(end - 1) + ":" + shot, "--data-dir", data}));
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["scene"], "MainMenu") << "Next went back to the menu";
    EXPECT_EQ(j["errors"], 0);
    engine::PreferenceStore store(data);
    int level = store.GetInt("Level").value_or(0);
    EXPECT_TRUE(level == 120 || level == 121) << "the race ran and stored its level: " << level;
    EXPECT_EQ(j["labels"]["Canvas/Safe/Info/Level"], "Level " + std::to_string(level)) << "and the menu stayed";
    EXPECT_EQ(j["labels"]["Canvas/Safe/Info/Kills"],
              "Destroyed enemies: " + std::to_string(store.GetInt("Destroyed").value_or(-1)));
    EXPECT_GE(store.GetInt("Destroyed").value_or(0), 9);
    EXPECT_EQ(j["labels"]["Canvas/Safe/NameField/Text"], "Ana");

    Picture p;
    ASSERT_TRUE(p.Load(shot)) << "the menu picture was written";
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    auto start = p.At(k_StartX - 150, k_StartY);
    EXPECT_GT(start[1], start[0] + 60) << "green start button";
    // Clouds drift across the top; on average the band is still sky blue.
    long red = 0, blue = 0;
    for (int y = 900; y < 960; ++y)
        for (int x = 0; x < p.width; ++x) {
            red += p.At(x, y)[0];
            blue += p.At(x, y)[2];
        }
    EXPECT_GT(blue, red + 25L * 60L * p.width) << "blue sky at the top";
}

TEST_F(MenuRun, TheMusicSwitchTurnedOffByTouchIsStoredAndStillOffAfterARestart) {
    std::string data = ReturningPlayer("switches");
    std::string turnOff =
        Touches("off.txt", {{60, {k_GearX, k_GearY}}, {80, {k_SwitchX, k_MusicY}}, {100, {k_CloseX, k_CloseY}}});
    Json j =
        Summary(RunBoomrush({"--headless", "--frames", "120", "--summary", "--touches", turnOff, "--data-dir", data}));
    EXPECT_EQ(j["scene"], "MainMenu");
    EXPECT_EQ(j["errors"], 0);
    {
        engine::PreferenceStore store(data);
        EXPECT_EQ(store.GetInt("Music"), std::optional<int>(0));
        EXPECT_FALSE(store.HasKey("Sound")) << "only the switch that was touched is written";
    }
    std::string shot = dir + "/settings.png";
    std::string open = Touches("open.txt", {{60, {k_GearX, k_GearY}}});
    j = Summary(RunBoomrush({"--headless", "--frames", "80", "--summary", "--touches", open, "--screenshot",
                             "79:" + shot, "--data-dir", data}));
    EXPECT_EQ(j["labels"]["Canvas/Settings/Safe/Card/Title"], "Settings") << "the panel opened";
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    EXPECT_LT(p.GreenAround(k_SwitchX, k_MusicY, 24), 20) << "music shows off";
    EXPECT_GT(p.GreenAround(k_SwitchX, k_SoundY, 24), 60) << "sound shows on";
}

TEST_F(MenuRun, TenMinutesOfMenuDoNotGrowTheScene) {
    std::string data = ReturningPlayer("idle");
    auto objects = [&](const char* frames) {
        Json j = Summary(RunBoomrush({"--headless", "--scene", "MainMenu", "--fixed-dt", "0.1", "--frames", frames,
                                      "--summary", "--data-dir", data}));
        EXPECT_EQ(j["scene"], "MainMenu");
        EXPECT_EQ(j["errors"], 0);
        return j["objects"].get<long long>();
    };
    long long minute = objects("600"), tenMinutes = objects("6000");
    EXPECT_GT(minute, 50) << "the backdrop is there";
    EXPECT_LE(tenMinutes, minute + 40) << "runners, barrels and effects are removed as they go";
}

} // namespace
