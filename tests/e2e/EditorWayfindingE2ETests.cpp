/*
 * Checks the editor's ways of finding one's way about: the shortcut card, the distance marks, the
 * level list and the overview strip. Each test turns its presses into a touches script, has
 * RunEditor play it on the level GateRush and reads labels and editor state from the summary. The
 * summary shows only the state at the end, so the frame count must reach past the last press.
 */
#include "tests/e2e/EditorScript.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace editor_script;
using testing_support::RunBoomrush;

namespace {

// On a 1280 x 720 screen: the panel's Open..., the level list's first row, the overview strip's top.
const std::pair<float, float> k_OpenButton{90, 38};
const std::pair<float, float> k_FirstListedLevel{482, 571};
// 30 pixels right of the 340-wide panel and 16 below the top of the screen.
const std::pair<float, float> k_StripTop{370, 704};

// A failed exit code is recorded with the run's error text, but the output is still parsed, and
// this LastJson throws on text that is not JSON.
nlohmann::json RunEditor(const std::string& data, const std::string& script, int frames) {
    std::ofstream(data + "/way.txt") << script;
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "GateRush", "--touches",
                          data + "/way.txt", "--frames", std::to_string(frames), "--summary"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return LastJson(r.out);
}

TEST(EditorWayfinding, F1ListsTheShortcutsAndTheOpeningViewMarksTheDistancesFromTheStart) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-help");
    auto j = RunEditor(data, Key(2, "f1"), 6);
    const auto& labels = j["labels"];
    EXPECT_EQ(labels["Help Card/Card/Title"], "Shortcuts");
    EXPECT_EQ(labels["Help Card/Card/Keys 1"], "Palette entry, then click on the track");
    EXPECT_EQ(labels["Editor Panel/Distance 1"], "0");
    EXPECT_EQ(labels["Editor Panel/Distance 2"], "10");
    EXPECT_EQ(labels["Editor Panel/Card/Gem/Label"], "Gem");
    fs::remove_all(data);
}

TEST(EditorWayfinding, AnotherLevelOpensFromTheListAndAPressOnTheStripLooksAtItsEnd) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-list");
    // The taps last from frame 2 to 4, 6 to 8 and 10 to 12. Each needs what the one before it
    // brought about: the list has to be open before its row is pressed, and the new level before
    // its strip.
    auto j = RunEditor(data, Tap(2, k_OpenButton) + Tap(6, k_FirstListedLevel) + Tap(10, k_StripTop), 14);
    EXPECT_EQ(j["editor"]["level"], "CoinTrail");
    EXPECT_EQ(j["editor"]["dirty"], false);
    const auto& labels = j["labels"];
    EXPECT_FALSE(labels.contains("Level List/Card/Title")) << "the list is gone once a level is chosen";
    // Looking at the far end: the nearest mark is far from the start.
    ASSERT_TRUE(labels.contains("Editor Panel/Distance 1")) << labels.dump();
    // Marks are label text, so the number is converted before comparing; the opening view's first
    // mark is 0.
    EXPECT_GE(std::stof(labels["Editor Panel/Distance 1"].get<std::string>()), 100.0f);
    fs::remove_all(data);
}

} // namespace
