/*
 * Checks a race started from within the editor, and the warnings given for a level with a
 * misplaced object, by running the binary on scripted touches and reading the JSON summary at the
 * end of its output. Each test has its own temporary data folder, which carries the touch files
 * and any level into the binary. The runs of one test share that folder, so whatever one run
 * leaves there is met by the next.
 */
#include "tests/support/RunBinary.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::RunBoomrush;

namespace {

// Takes the last "{" that opens a line as the start of the summary; with none, the whole text is
// parsed, which covers output that begins with the brace. Text that does not parse gives a
// discarded value, not an exception from the parse.
nlohmann::json LastJson(const std::string& out) {
    auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1), nullptr, false);
}

/// On a 1280 x 720 screen: the panel's Play, pressed on frame 5, and the result card's button.
constexpr const char* k_PressPlay = "5 0 275 121 Began\n7 0 275 121 Ended\n";
// The release on frame 2002 leaves the 2010-frame run a few frames to get back to the editor.
constexpr const char* k_PressBack = "2000 0 640 300 Began\n2002 0 640 300 Ended\n";

TEST(EditorTestPlay, TheRaceEndsOnTheEditorsCardWhoseButtonComesBackAndTheStoreIsUntouched) {
    std::string dir = testing_support::MakeTempDir("boomrush-test-play");
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // binary opens it.
    std::ofstream(dir + "/play.txt") << k_PressPlay;
    std::ofstream(dir + "/back.txt") << k_PressPlay << k_PressBack;
    // The bot runs FirstSteps to the line well before frame 2000.
    auto raced = RunBoomrush({"--headless", "--edit", "FirstSteps", "--data-dir", dir, "--touches", dir + "/play.txt",
                              "--autoplay", "--frames", "2000", "--summary"});
    ASSERT_EQ(raced.exitCode, 0) << raced.err;
    nlohmann::json j = LastJson(raced.out);
    EXPECT_EQ(j["editor"]["playing"], true);
    EXPECT_EQ(j["race"]["outcome"], "won");
    EXPECT_EQ(j["labels"]["Test Play/Hint/Text"], "Test play: Escape goes back to the editor");
    EXPECT_EQ(j["labels"]["Test Play/Result/Title"], "Finished");
    EXPECT_EQ(j["labels"]["Test Play/Result/Back to the editor/Label"], "Back to the editor");
    EXPECT_EQ(j["prefs"]["Level"], 120) << "the race stored its level, in the throwaway store";

    // A fresh process replays the same Play press and race, then goes on past frame 2000 to press
    // the card's button. The first run cannot be continued, as it ended with its frame limit.
    auto back = RunBoomrush({"--headless", "--edit", "FirstSteps", "--data-dir", dir, "--touches", dir + "/back.txt",
                             "--autoplay", "--frames", "2010", "--summary"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    nlohmann::json e = LastJson(back.out);
    EXPECT_EQ(e["scene"], "Editor");
    EXPECT_EQ(e["editor"]["playing"], false);
    EXPECT_EQ(e["editor"]["message"], "Back from the race; the edits are kept");
    EXPECT_FALSE(e.contains("race")) << "no race manager left behind";

    // Opened once both runs are over, on the folder they were given: the level of 120 seen in the
    // first summary must not have reached this store.
    engine::PreferenceStore designer(dir);
    EXPECT_FALSE(designer.HasKey("Level"));
    EXPECT_FALSE(designer.HasKey("Destroyed"));
    fs::remove_all(dir);
}

// The track is 50 long, so the coin at z 20 is in order and the one at z 70 is past the finish.
TEST(EditorWarnings, ALevelWithAnObjectPastItsFinishIsAWarningInThePanelAndOneLineWhenRaced) {
    std::string dir = testing_support::MakeTempDir("boomrush-warnings");
    fs::create_directories(dir + "/levels");
    std::ofstream(dir + "/levels/Past.json") << R"({"type": "LevelDefinition", "LevelLength": 50, "LevelWidth": 6,
        "EndPrefab": "templates/levels/FinishLine.json", "StartPrefab": "templates/levels/StartLine.json",
        "Spawnables": [{"SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0.5, 20]},
                       {"SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0.5, 70]}]})";
    auto raced = RunBoomrush({"--headless", "--level", "Past", "--data-dir", dir, "--frames", "5", "--summary"});
    EXPECT_EQ(raced.exitCode, 0) << "the level still loads";
    // Comparing the whole of standard error also proves that the warning comes once and that
    // nothing else is printed.
    EXPECT_EQ(raced.err, "[warning] Past: Spawnables[1]: past the finish line (z 70, length 50)\n");
    EXPECT_EQ(LastJson(raced.out)["level"]["spawnables"], 2);

    // In the editor: the warning's row, pressed, selects the coin.
    std::ofstream(dir + "/press.txt") << "5 0 1000 648 Began\n7 0 1000 648 Ended\n";
    auto edited = RunBoomrush({"--headless", "--edit", "Past", "--data-dir", dir, "--touches", dir + "/press.txt",
                               "--frames", "10", "--summary"});
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    nlohmann::json j = LastJson(edited.out);
    EXPECT_EQ(j["labels"]["Editor Panel/Warnings/Title"], "1 warning");
    // The panel counts objects from 1 and the level file from 0, so "#2" here, Spawnables[1] above
    // and the selected index 1 below are the same coin.
    EXPECT_EQ(j["labels"]["Editor Panel/Warnings/Warning 1/Label"], "#2 past the finish line (z 70, length 50)");
    EXPECT_EQ(j["editor"]["selected"]["index"], 1);
    fs::remove_all(dir);
}

} // namespace
