#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Editor/DistanceRuler.h"
#include "game/Editor/HelpCard.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/LevelStore.h"
#include "tests/game/Editor/EditorSession.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::Vector2;
using engine::Vector3;
using RizevOderer::Editor::DistanceRuler;
using RizevOderer::Editor::LevelEditor;
using RizevOderer::Editor::LevelStore;
using testing_support::EditorSession;
namespace fs = std::filesystem;

namespace {

struct WayfindingTest : ::testing::Test {
    std::string dataDir;
    void SetUp() override { dataDir = testing_support::MakeTempDir("boomrush_wayfinding"); }
    void TearDown() override { fs::remove_all(dataDir); }
    std::string Label(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<engine::Text>()->text() : "(not shown)";
    }
};

TEST_F(WayfindingTest, TheOpeningViewShowsTheStartLineWithTheTrackInTheMiddleOfTheFreeView) {
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    // The free view runs from the panel's edge (340) to 1280: its middle is 810.
    Vector2 focus = s.ScreenOf(Vector3(0, 0, LevelEditor::k_OpeningFocus));
    EXPECT_NEAR(focus.x, 810.0f, 0.5f);
    EXPECT_NEAR(focus.y, 360.0f, 0.5f);
    // The start line's middle and both its ends are on screen, right of the panel.
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        Vector2 start = s.ScreenOf(Vector3(x, 0, 0));
        EXPECT_GT(start.x, 340.0f) << x;
        EXPECT_LT(start.x, 1280.0f) << x;
        EXPECT_GT(start.y, 0.0f) << x;
    }
    // Far down the track the centre line still stands in the middle: the view is shifted, not turned.
    EXPECT_NEAR(s.ScreenOf(Vector3(0, 0, 250)).x, 810.0f, 0.5f);
}

TEST_F(WayfindingTest, TheOverviewStripShowsTheWholeTrackAndAPressThereMovesTheView) {
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    s.tw.RunFrames(1);
    // GateRush: run-up 5, length 300, run-out 10; the strip is 696 high from y 12.
    engine::GameObject* strip = engine::GameObject::Find("Editor Panel/Overview");
    ASSERT_TRUE(strip);
    int dots = 0;
    for (engine::Transform* child : strip->transform().children())
        dots += child->gameObject().name() == "Object" && child->gameObject().activeSelf();
    EXPECT_EQ(dots, 21);
    Vector2 middle = s.Widget("Editor Panel/Overview");
    // Half way up the strip is half way along the 315 units it shows: z 152.5.
    s.Tap(middle);
    EXPECT_FLOAT_EQ(s.editor->cameraRig()->focusZ, 152.5f);
    EXPECT_EQ(s.editor->selection().size(), 0) << "a press on the strip is not a press on the track";
    // Dragged to its top: the run-out's end.
    s.Stroke(middle, {middle.x, 12.0f + 696.0f});
    EXPECT_FLOAT_EQ(s.editor->cameraRig()->focusZ, 310.0f);
}

TEST_F(WayfindingTest, DistanceMarksStepWithTheZoomAndReadAsNumbers) {
    const std::pair<float, float> steps[] = {{6, 5}, {24.9f, 5}, {25, 10}, {30, 10}, {100, 25}, {250, 50}};
    for (auto [distance, step] : steps)
        EXPECT_EQ(DistanceRuler::Step(distance), step) << distance;
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    s.tw.RunFrames(1);
    EXPECT_EQ(Label("Editor Panel/Distance 1"), "0");
    EXPECT_EQ(Label("Editor Panel/Distance 2"), "10");
    EXPECT_EQ(Label("Editor Panel/Distance 3"), "20");
}

TEST_F(WayfindingTest, F1ShowsEveryShortcutAndEscapeHidesIt) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.Key("f1", true);
    s.Key("f1", false);
    ASSERT_TRUE(s.editor->helpShown());
    EXPECT_EQ(Label("Help Card/Card/Title"), "Shortcuts");
    std::string keys;
    for (const auto& [k, what] : RizevOderer::Editor::HelpCard::Shortcuts())
        keys += k + "\n";
    for (const char* k : {"Ctrl+A", "Ctrl+C / Ctrl+V", "Ctrl+D", "Ctrl+S", "R / Shift+R", "Delete", "Escape", "F1"})
        EXPECT_NE(keys.find(k), std::string::npos) << k;
    // While the card shows, Escape closes it and does nothing else.
    s.editor->Drop("templates/levels/Coin.json");
    s.Key("escape", true);
    s.Key("escape", false);
    EXPECT_FALSE(s.editor->helpShown());
    EXPECT_EQ(s.editor->selected(), 0) << "the selection stays";
}

TEST_F(WayfindingTest, TheLevelListHasThePlayersLevelsThenTheShippedOnesAndOpensOne) {
    fs::create_directories(fs::path(dataDir) / "levels");
    {
        EditorSession s(dataDir, "Mine");
        ASSERT_TRUE(s.opened);
        s.editor->Drop("templates/levels/Coin.json");
        ASSERT_TRUE(s.editor->Save());
        ASSERT_TRUE(s.editor->Rename("GateRush"));
        ASSERT_TRUE(s.editor->Save());
    }
    // Neither a recovery file nor a save's temporary file is a level.
    std::ofstream(fs::path(dataDir) / "levels" / "Lost.recovery") << "{}";
    std::ofstream(fs::path(dataDir) / "levels" / "Half.json.part") << "{";
    LevelStore store(dataDir, BOOMRUSH_CONTENT_DIR);
    std::vector<std::string> listed;
    for (const auto& l : store.List())
        listed.push_back(l.name + (l.own ? " (own)" : ""));
    // The player's own first, then the shipped ones not shadowed by an own level of the same name.
    EXPECT_EQ(listed, (std::vector<std::string>{"GateRush (own)", "Mine (own)", "CoinTrail", "CrateCove", "FinalRush",
                                                "FirstSteps", "Gauntlet", "KeyVault", "NarrowPass", "SpikeAlley",
                                                "TwinSpikes"}));

    EditorSession s(dataDir, "Mine");
    ASSERT_TRUE(s.opened);
    s.editor->ShowLevelList();
    s.tw.RunFrames(1);
    EXPECT_EQ(Label("Level List/Card/Level 2/Label"), "Mine  (yours)  - open");
    s.editor->Drop("templates/levels/Key.json");
    // Unsaved edits: the first press only says so, the second opens the level without them.
    EXPECT_FALSE(s.editor->OpenLevel("CoinTrail"));
    EXPECT_EQ(s.editor->message(), "Unsaved edits: Save them, or press CoinTrail again to open it without them");
    EXPECT_EQ(s.editor->levelName(), "Mine");
    engine::GameObject* row = engine::GameObject::Find("Level List/Card/Level 3");
    ASSERT_TRUE(row);
    row->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(s.editor->levelName(), "CoinTrail");
    EXPECT_FALSE(s.editor->dirty());
    EXPECT_FALSE(s.editor->levelListShown());
    EXPECT_EQ(s.editor->commands().undoCount(), 0u);
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->view().copyCount(), static_cast<int>(s.editor->state().Entries.size()));
}

TEST_F(WayfindingTest, AnObjectHasOneNameInThePaletteTheStatusLineAndTheMessages) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    EXPECT_EQ(Label("Editor Panel/Card/Gem/Label"), "Gem");
    s.editor->Drop("templates/levels/Gem.json");
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->message(), "Placed Gem");
    EXPECT_EQ(Label("Editor Panel/Card/Info"), "1 object  |  Gem #1");
    EXPECT_EQ(Label("Editor Panel/Inspector/Title"), "Gem #1");
    s.editor->StepField(LevelEditor::Field::Thickness, 1);
    EXPECT_EQ(s.editor->message(), "Thickness 0.6") << "the new level is 0.5 thick; not 0.600000";
}

} // namespace
