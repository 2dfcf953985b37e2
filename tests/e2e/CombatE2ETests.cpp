// A race played with scripted touches through the real binary: shots knock opponents out, the results
// table shows them without a time, and the store's "Destroyed" total counts every one of them.
#include "tests/support/RunBinary.h"

#include "tests/support/PngImage.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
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
    // The table the player sees: every opponent knocked out during the race shows "-.--", the others
    // a time, and the player's own row is there once.
    const auto& rows = s["race"]["results"];
    ASSERT_EQ(rows.size(), 30u);
    int untimed = 0, players = 0;
    for (const auto& row : rows) {
        if (row["player"].get<bool>())
            ++players;
        else if (row["time"] == "-.--")
            ++untimed;
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(untimed, knockOuts);
    // The store counts every opponent once, also those knocked out after the race ended, which the
    // results no longer record.
    const int destroyed = s["prefs"]["Destroyed"].get<int>();
    EXPECT_GE(destroyed, knockOuts);
    EXPECT_LE(destroyed, s["race"]["opponents"].get<int>());
    // Shooting pays: the player ends well ahead of a runner who never shoots (the last places).
    EXPECT_LT(s["race"]["playerPosition"].get<int>(), 24);

    // The store read back from its file, as a player's next launch would see it.
    {
        engine::PreferenceStore store(dir);
        EXPECT_EQ(store.GetInt("Destroyed"), std::optional<int>(destroyed));
        EXPECT_EQ(store.GetInt("Level"), std::optional<int>(s["prefs"]["Level"].get<int>()));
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
    // The arc runs up the screen from the runner: white dashes (brighter than the track) on a dark
    // outline (far darker than the track), so it reads on a light track and on a dark one.
    int brighter = 0, darker = 0;
    for (int y = a.height / 3; y < a.height * 2 / 3; ++y)
        for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
            size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            int sa = a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2], sb = b.rgb[i] + b.rgb[i + 1] + b.rgb[i + 2];
            if (sa > 700 && sa - sb > 15) ++brighter;
            if (sb - sa > 300) ++darker;
        }
    EXPECT_GT(brighter, 40);
    EXPECT_GT(darker, 300);
    std::filesystem::remove_all(dir);
}

} // namespace
