// A race played with scripted touches through the real binary: shots knock opponents out, the
// summary counts them and the store's "Destroyed" total grows by exactly that many.
#include "tests/support/RunBinary.h"

#include "tests/support/PngImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using testing_support::RunBoomrush;

namespace {

/// Taps every 25 frames with a small sideways drag, from frame 60 to 2600.
std::string WriteTaps(const std::string& dir) {
    std::string path = dir + "/taps.txt";
    std::ofstream f(path);
    const int dxs[] = {-60, -30, 0, 30, 60, 0, -30, 30};
    int k = 0;
    for (int frame = 60; frame < 2600; frame += 25, ++k) {
        int dx = dxs[k % 8];
        f << frame << " 0 270 300 began\n";
        f << frame + 1 << " 0 " << 270 + dx << " 300 moved\n";
        f << frame + 3 << " 0 " << 270 + dx << " 300 ended\n";
    }
    return path;
}

struct Picture : testing_support::PngImage {};

TEST(CombatRun, ShotsKnockOpponentsOutAndTheStoreCountsThem) {
    std::string dir = testing_support::MakeTempDir("boomrush-combat");
    auto r = RunBoomrush(
        {"--headless", "--seed", "1", "--until-results", "--summary", "--data-dir", dir, "--touches", WriteTaps(dir)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_EQ(s["errors"], 0) << r.err;
    const auto& combat = s["combat"];
    int fired = combat["shots"]["Normal"].get<int>() + combat["shots"]["Ametralladora"].get<int>() +
                combat["shots"]["Grenade"].get<int>();
    EXPECT_GE(fired, 90);
    int knockOuts = combat["knockOuts"];
    EXPECT_GT(knockOuts, 3);
    EXPECT_EQ(s["race"]["knockedOut"], knockOuts);
    EXPECT_EQ(s["prefs"]["Destroyed"], knockOuts);
    // Shooting pays: the player ends well ahead of a runner who never shoots (the last places).
    EXPECT_LT(s["race"]["playerPosition"].get<int>(), 24);

    // The store read back by the sqlite3 tool, as a player's next launch would see it.
    std::string query = "sqlite3 '" + dir + "/prefs.sqlite' \"SELECT value FROM prefs WHERE key='Destroyed'\" > '" +
                        dir + "/destroyed.txt' 2>&1";
    if (std::system(query.c_str()) == 0) {
        std::ifstream f(dir + "/destroyed.txt");
        std::string text;
        std::getline(f, text);
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
            EXPECT_EQ(std::stoi(text), knockOuts);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(CombatRun, TheAimingArcIsDrawnWhileTheFingerIsDown) {
    std::string dir = testing_support::MakeTempDir("boomrush-arc");
    {
        std::ofstream f(dir + "/hold.txt");
        f << "100 0 270 300 began\n101 0 262 296 moved\n130 0 262 296 ended\n";
    }
    auto held =
        RunBoomrush({"--headless", "--seed", "4", "--scene", "RunnerLevelEditor", "--frames", "121", "--data-dir", dir,
                     "--touches", dir + "/hold.txt", "--screenshot", "120:" + dir + "/arc.png"});
    ASSERT_EQ(held.exitCode, 0) << held.err;
    auto plain = RunBoomrush({"--headless", "--seed", "4", "--scene", "RunnerLevelEditor", "--frames", "121",
                              "--data-dir", dir + "/plain", "--screenshot", "120:" + dir + "/plain.png"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    Picture a, b;
    ASSERT_TRUE(a.Load(dir + "/arc.png"));
    ASSERT_TRUE(b.Load(dir + "/plain.png"));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The dotted white arc runs up the screen from the runner: brighter pixels ahead of it.
    int brighter = 0;
    for (int y = a.height / 3; y < a.height * 2 / 3; ++y)
        for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
            size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            int sa = a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2], sb = b.rgb[i] + b.rgb[i + 1] + b.rgb[i + 2];
            if (sa > 700 && sa - sb > 15) ++brighter;
        }
    EXPECT_GT(brighter, 150);
    std::filesystem::remove_all(dir);
}

} // namespace
