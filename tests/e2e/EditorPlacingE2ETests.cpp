/*
 * Runs the real editor once, headless, on a script of touches and keys, then checks the outcome
 * twice: in the summary the run prints and in the level file it saved. World points become screen
 * pixels through OpeningView, so the presses fit only the view the editor opens with. Frame
 * numbers carry the order: each step is let go before the next begins.
 */
#include "tests/e2e/EditorScript.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace editor_script;
using testing_support::RunBoomrush;

namespace {

// Screen pixels from the bottom left, as Project gives them: y 597 is 123 below the top of the
// 720-high screen.
const std::pair<float, float> k_CoinButton{64, 597};

// The modifier goes down before the key and up after it. Held(26, "ctrl", "d") writes ctrl 1 and d
// 1 on frame 26, then d 0 and ctrl 0 on frame 27.
std::string Held(int frame, const std::string& modifier, const std::string& key) {
    const std::string f = std::to_string(frame);
    return f + " key " + modifier + " 1\n" + f + " key " + key + " 1\n" + std::to_string(frame + 1) + " key " + key +
           " 0\n" + std::to_string(frame + 1) + " key " + modifier + " 0\n";
}

// Through the binary: the palette's coin armed, two presses on one spot of the track (the second coin
// a step further), a box around both, Ctrl+D, Shift+R and R on the copies, Ctrl+S.
TEST(EditorPlacing, PressesOnTheTrackPlaceABoxSelectsAndTheSelectionIsDuplicatedAndTurned) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-placing");
    OpeningView view;
    std::string script =
        Tap(2, k_CoinButton) + Tap(6, view.Project(-2, 0, 20)) + Tap(10, view.Project(-2, 0, 20)) + Key(14, "escape");
    // The drag goes from ground x -3.5, z 17 to x 3.5, z 25, so its box takes in both coins at x
    // -2, z 20 and 21.
    script += Line(18, 0, view.Project(-3.5f, 0, 17), "Began") + Line(19, 0, view.Project(0, 0, 21), "Moved") +
              Line(20, 0, view.Project(3.5f, 0, 25), "Moved") + Line(21, 0, view.Project(3.5f, 0, 25), "Ended");
    script += Held(26, "ctrl", "d") + Held(30, "shift", "r") + Key(34, "r") + Held(38, "ctrl", "s");
    std::ofstream(data + "/placing.txt") << script;
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "Placed", "--touches",
                          data + "/placing.txt", "--frames", "44", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto editor = LastJson(r.out)["editor"];
    EXPECT_EQ(editor["objects"], 4);
    EXPECT_EQ(editor["undo"], 5) << "two placed, one duplicate, two turns";
    EXPECT_EQ(editor["dirty"], false);
    auto level = nlohmann::json::parse(ReadFile(fs::path(data) / "levels" / "Placed.json"));
    const auto& placed = level["Spawnables"];
    // A wrong count stops the test here, because the loop below indexes four entries.
    ASSERT_EQ(placed.size(), 4u);
    // Entries 0 and 1 are the placed coins, 2 and 3 their copies, two units further along. Both
    // turns reach only the copies, and 105 is their sum about the y axis.
    const float z[] = {20, 21, 22, 23};
    const float turned[] = {0, 0, 105, 105};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(placed[i]["SpawnablePrefab"], "templates/levels/Coin.json") << i;
        EXPECT_EQ(placed[i]["Position"], nlohmann::json::array({-2.0, 0.0, z[i]})) << i;
        EXPECT_EQ(placed[i]["EulerAngles"][1], turned[i]) << i;
    }
    fs::remove_all(data);
}

} // namespace
