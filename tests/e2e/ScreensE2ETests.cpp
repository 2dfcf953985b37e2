#include "engine/prefs/PreferenceStore.h"
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

/// A picture the binary wrote; boxes in pixels from the top left.
struct Shot : testing_support::PngImage {
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += test(Pixel(x, y));
        return n;
    }
    /// Mean of red + green + blue over the box.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = Count(x0, y0, x1, y1, [&](const unsigned char* p) {
            sum += p[0] + p[1] + p[2];
            return true;
        });
        return n ? sum / n : 0.0;
    }
    int Sum(int x, int y) const {
        const unsigned char* p = Pixel(x, y);
        return p[0] + p[1] + p[2];
    }
};

bool White(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool Yellow(const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 110; }
bool Green(const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }

struct Screens : ::testing::Test {
    std::string dir = testing_support::MakeTempDir("boomrush-screens-e2e");
    ~Screens() override { fs::remove_all(dir); }

    std::string File(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    /// A player past level 1, so that the menu stays up.
    std::string ReturningPlayer(const std::string& name, const std::string& playerName) {
        std::string data = dir + "/" + name;
        engine::PreferenceStore store(data);
        store.SetInt("Level", 4);
        store.SetString("PlayerName", playerName);
        return data;
    }
    static Json Summary(const testing_support::RunResult& r) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json j = Json::parse(r.out, nullptr, false);
        EXPECT_TRUE(j.is_object()) << r.out << r.err;
        return j.is_object() ? j : Json::object();
    }
};

// The three window shapes: portrait phone, nearly square window, landscape screen.
struct Size {
    int w, h;
    std::string Arg() const { return std::to_string(w) + "x" + std::to_string(h); }
    /// Pixels per canvas unit: the whole 1080 x 1920 layout fits whatever the shape.
    double Scale() const { return std::min(w / 1080.0, h / 1920.0); }
};
const Size k_Sizes[] = {{540, 960}, {900, 700}, {1280, 720}};

TEST_F(Screens, FocusLossPausesTheRaceUntilATapAndTheClockGoesOnWithoutAJump) {
    // Focus goes at frame 100 and comes back at 200; the card waits for the tap at 260..263.
    std::string script = File("focus.txt", "100 focus 0\n200 focus 1\n260 0 270 480 Began\n263 0 270 480 Ended\n");
    std::string data = dir + "/data";
    auto run = [&](int frames, std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--headless",           "--seed",    "3",          "--scene", "RunnerLevelEditor", "--frames",
            std::to_string(frames), "--summary", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        return Summary(RunBoomrush(args));
    };
    const double dt = 1.0 / 60.0;
    Json plain = run(400, {});
    EXPECT_NEAR(plain["time"].get<double>(), 400 * dt, 1e-6);
    std::string shot = dir + "/paused.png";
    Json held = run(250, {"--touches", script, "--screenshot", "150:" + shot});
    // The frame that saw the focus go was the last to count.
    EXPECT_NEAR(held["time"].get<double>(), 101 * dt, 1e-6) << "the clock stopped and stayed stopped";
    EXPECT_EQ(held["labels"]["RaceManagers/Canvas/Pause/Safe/Card/Text"], "Tap to resume");
    EXPECT_EQ(held["race"]["finished"], false);
    Json resumed = run(400, {"--touches", script});
    // The tap ends at 263; the clock runs again from the first frame with no finger down (264 is that
    // frame's own still one), one frame time per frame and nothing for the time away.
    EXPECT_NEAR(resumed["time"].get<double>(), (101 + (400 - 265)) * dt, 1e-6);
    EXPECT_FALSE(resumed["labels"].contains("RaceManagers/Canvas/Pause/Safe/Card/Text")) << "the card is gone";
    EXPECT_EQ(resumed["combat"]["shots"]["Normal"], 0) << "the resuming tap fired nothing";
    EXPECT_EQ(resumed["errors"], 0);

    Shot paused;
    ASSERT_TRUE(paused.Load(shot));
    // The card in the middle, its yellow line under the title, and the world dimmed around it.
    EXPECT_LT(paused.Sum(270, 430), 120) << "the card is opaque";
    EXPECT_GT(paused.Count(120, 515, 420, 565, Yellow), 150) << "\"Tap to resume\"";
    EXPECT_LT(paused.Brightness(0, 0, 540, 60), 360) << "the sky is dimmed";
}

TEST_F(Screens, TheSafeAreaMovesTheHudBelowANotchAndTheSkyStillFillsTheScreen) {
    std::string data = dir + "/data";
    auto shot = [&](const std::string& name, std::vector<std::string> extra) {
        std::string path = dir + "/" + name;
        std::vector<std::string> args{"--headless", "--seed",     "1",  "--scene",      "RunnerLevelEditor", "--frames",
                                      "121",        "--data-dir", data, "--screenshot", "120:" + path};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunBoomrush(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Shot s;
        EXPECT_TRUE(s.Load(path)) << path;
        return s;
    };
    Shot full = shot("full.png", {});
    // The top 100 pixels are a notch.
    Shot notch = shot("notch.png", {"--safe-area", "0,0,540,860"});
    // The place number hangs 65 pixels below the top of the usable screen, in a box 100 pixels tall
    // (the white marker under the progress bar sits 35 pixels lower than the bar).
    EXPECT_GT(full.Count(20, 65, 200, 165, White), 300);
    EXPECT_LT(full.Count(20, 175, 200, 265, White), 30);
    EXPECT_LT(notch.Count(20, 60, 200, 125, White), 30) << "nothing of the HUD under the notch";
    EXPECT_GT(notch.Count(20, 165, 200, 265, White), 300) << "the place number moved down by the notch";
    // The progress bar's dark track too: 35 pixels from the top of the usable screen.
    auto dark = [](const unsigned char* p) { return p[0] + p[1] + p[2] < 330; };
    EXPECT_GT(full.Count(100, 25, 440, 45, dark), 3000);
    EXPECT_GT(notch.Count(100, 125, 440, 145, dark), 3000);
    EXPECT_LT(notch.Count(100, 25, 440, 45, dark), 50);
    // The 3D view is not cropped: the sky is drawn under the notch as before.
    EXPECT_NEAR(notch.Brightness(0, 0, 540, 20), full.Brightness(0, 0, 540, 20), 10.0);
    EXPECT_GT(notch.Brightness(0, 0, 540, 90), 550);
}

TEST_F(Screens, TheMenuFitsPortraitSquareAndLandscapeWindows) {
    std::string data = ReturningPlayer("menu", "Ana");
    for (const Size& z : k_Sizes) {
        std::string path = dir + "/menu-" + z.Arg() + ".png";
        auto r = RunBoomrush({"--headless", "--seed", "1", "--size", z.Arg(), "--scene", "MainMenu", "--frames", "61",
                              "--data-dir", data, "--screenshot", "60:" + path});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Shot s;
        ASSERT_TRUE(s.Load(path));
        double k = z.Scale();
        int cx = z.w / 2;
        auto fromTop = [&](double units) { return static_cast<int>(units * k); };
        auto fromBottom = [&](double units) { return z.h - static_cast<int>(units * k); };
        int box = std::max(6, static_cast<int>(40 * k));
        // Top to bottom, none over another: the title, the level card, the name field, START.
        EXPECT_GT(s.Count(cx - 4 * box, fromTop(250) - box, cx + 4 * box, fromTop(250) + box, Yellow), 40)
            << z.Arg() << ": the title";
        EXPECT_LT(s.Sum(cx + static_cast<int>(330 * k), fromTop(560)), 250) << z.Arg() << ": the level card";
        EXPECT_GT(s.Sum(cx + static_cast<int>(330 * k), fromBottom(500)), 650) << z.Arg() << ": the name field";
        EXPECT_GT(s.Count(cx + static_cast<int>(200 * k) - box, fromBottom(260) - box,
                          cx + static_cast<int>(200 * k) + box, fromBottom(260) + box, Green),
                  box * box * 3)
            << z.Arg() << ": START";
        // The settings button keeps the top right corner.
        EXPECT_LT(s.Sum(z.w - static_cast<int>(60 * k), static_cast<int>(60 * k)), 250) << z.Arg();
    }
}

TEST_F(Screens, TheResultsCardIsOpaqueOverADimmedWorldAtEveryShape) {
    std::string data = dir + "/data";
    Json first =
        Summary(RunBoomrush({"--headless", "--seed", "1", "--until-results", "--summary", "--data-dir", data}));
    long long frames = first.value("frames", 0LL);
    ASSERT_GT(frames, 600);
    // The race runs the same on any screen; each shape draws a mid-race frame and the results.
    std::vector<std::future<testing_support::RunResult>> runs;
    for (const Size& z : k_Sizes)
        runs.push_back(std::async(std::launch::async, [&, z] {
            std::string d = dir + "/" + z.Arg();
            return RunBoomrush({"--headless", "--seed", "1", "--size", z.Arg(), "--scene", "RunnerLevelEditor",
                                "--frames", std::to_string(frames), "--data-dir", d, "--screenshot",
                                "300:" + d + "-race.png", "--screenshot",
                                std::to_string(frames - 1) + ":" + d + "-results.png"});
        }));
    for (size_t i = 0; i < runs.size(); ++i) {
        const Size& z = k_Sizes[i];
        auto r = runs[i].get();
        ASSERT_EQ(r.exitCode, 0) << z.Arg() << ": " << r.err;
        Shot race, results;
        ASSERT_TRUE(race.Load(dir + "/" + z.Arg() + "-race.png"));
        ASSERT_TRUE(results.Load(dir + "/" + z.Arg() + "-results.png"));
        double k = z.Scale();
        // The card is 980 x 1640 units around 20 below the centre; between its edge and the rows the
        // card's own colour shows, nothing of the world behind it.
        int edgeX = z.w / 2 - static_cast<int>(470 * k);
        for (double up : {600.0, 0.0, -600.0}) {
            int y = z.h / 2 + static_cast<int>((20 - up) * k);
            EXPECT_LT(results.Sum(edgeX, y), 110) << z.Arg() << " at " << up;
        }
        // The margins beside the card: the world, dimmed.
        int margin = std::max(4, z.w / 2 - static_cast<int>(500 * k));
        EXPECT_LT(results.Brightness(0, z.h / 4, margin, z.h * 3 / 4),
                  0.6 * race.Brightness(0, z.h / 4, margin, z.h * 3 / 4))
            << z.Arg();
        // The header and the Next button are inside the screen, above the dim.
        EXPECT_GT(results.Count(0, 0, z.w, z.h / 8, White), 30) << z.Arg() << ": RACE RESULTS";
        int nextY = z.h / 2 + static_cast<int>(860 * k);
        EXPECT_GT(results.Count(z.w / 2 - static_cast<int>(150 * k), nextY - 5, z.w / 2 + static_cast<int>(150 * k),
                                nextY + 5, Green),
                  20)
            << z.Arg() << ": Next";
    }
}

TEST_F(Screens, ANameWithLettersBeyondAsciiRoundTripsThroughTheMenu) {
    const std::string name = "Zo\xC3\xAB \xC3\x91"
                             "and\xC3\xBA \xF0\x9F\x8E\x89"; // "Zoë Ñandú 🎉"
    std::string data = ReturningPlayer("name", name);
    // Focus the field (270, 250), then a press elsewhere ends the edit and stores the field's text.
    std::string taps = File("taps.txt", "30 0 270 250 Began\n33 0 270 250 Ended\n60 0 270 420 Began\n"
                                        "63 0 270 420 Ended\n");
    Json j = Summary(RunBoomrush(
        {"--headless", "--scene", "MainMenu", "--frames", "90", "--summary", "--touches", taps, "--data-dir", data}));
    EXPECT_EQ(j["labels"]["Canvas/Safe/NameField/Text"], name) << "the field shows the stored name";
    EXPECT_EQ(j["errors"], 0);
    engine::PreferenceStore store(data);
    EXPECT_EQ(store.GetString("PlayerName"), std::optional<std::string>(name)) << "stored back byte for byte";
}

} // namespace
