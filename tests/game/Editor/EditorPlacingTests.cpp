/*
 * Plays through placing, picking, selecting, group edits, turning and renaming in the level
 * editor, partly with injected touches and keys and partly with direct calls. World spots are
 * turned into screen points by the session's camera, so the pointer tests cover the way from a
 * press through the ray or ground point to the changed entry. Entries are addressed by index, in
 * the order they were placed. The state holds the entries, while the view holds their copies,
 * which are read after a frame has run.
 */
#include "game/Editor/LevelEditor.h"
#include "tests/game/Editor/EditorSession.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Vector2;
using engine::Vector3;
using RizevOderer::Editor::LevelEditor;
using testing_support::EditorSession;
using testing_support::Near;
namespace fs = std::filesystem;

namespace {

// These paths double as expected values: the armed entry and a placed object's prefab both report
// them unchanged.
constexpr const char* k_Coin = "templates/levels/Coin.json";
constexpr const char* k_Gate = "templates/levels/SpeedGate.json";

struct PlacingTest : ::testing::Test {
    std::string dataDir;
    void SetUp() override { dataDir = testing_support::MakeTempDir("boomrush_placing"); }
    void TearDown() override { fs::remove_all(dataDir); }
};

// "Fresh" is a new level: 150 long, 8 wide, grid 1, snapping on.
TEST_F(PlacingTest, AnArmedPaletteEntryPlacesWhereThePointerPressesAndNeverOnAnotherObject) {
    // With grid 1 the spot (1.3, 14.2) snaps to (1, 14). The first coin takes that cell, so the
    // second tap finds it occupied and goes to z 15, and the third passes both and goes to 16.
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.Tap(s.Widget("Editor Panel/Card/Coin"));
    EXPECT_EQ(s.editor->placing(), k_Coin);
    EXPECT_EQ(s.editor->state().Entries.size(), 0u) << "a click on the palette places nothing yet";
    const Vector3 spot(1.3f, 0, 14.2f);
    s.Tap(s.ScreenOf(spot));
    s.Tap(s.ScreenOf(spot));
    s.Tap(s.ScreenOf(spot));
    s.tw.RunFrames(1);
    ASSERT_EQ(s.editor->state().Entries.size(), 3u);
    // Snapped, at the coin's own height; the second and third go one grid step further each.
    EXPECT_EQ(s.CopyPosition(0), Vector3(1, 0, 14));
    EXPECT_EQ(s.CopyPosition(1), Vector3(1, 0, 15));
    EXPECT_EQ(s.CopyPosition(2), Vector3(1, 0, 16));
    EXPECT_EQ(s.editor->selected(), 2);
    // Three placements are three separate undo steps.
    EXPECT_EQ(s.editor->commands().undoCount(), 3u);
    // Escape stops placing; a press on the track then selects again.
    s.Key("escape", true);
    // Down and up are separate calls because a key change takes effect in the frame that Key runs.
    s.Key("escape", false);
    EXPECT_EQ(s.editor->placing(), "");
    // The aim is at height 1, on the body of the coin at z 15. If the palette entry were still
    // armed, this press would add a fourth object instead of selecting entry 1.
    s.Tap(s.ScreenOf(Vector3(1, 1, 15)));
    EXPECT_EQ(s.editor->state().Entries.size(), 3u);
    EXPECT_EQ(s.editor->selected(), 1);
}

TEST_F(PlacingTest, AnEntryDraggedFromThePaletteLandsWhereItIsLetGo) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    // The press starts on the card and the release comes over the track, so the one stroke both
    // picks the template and places it.
    s.Stroke(s.Widget("Editor Panel/Card/Speed gate"), s.ScreenOf(Vector3(-2, 0, 12)));
    s.tw.RunFrames(1);
    ASSERT_EQ(s.editor->state().Entries.size(), 1u);
    EXPECT_EQ(s.editor->state().Entries[0].SpawnablePrefab->path(), k_Gate);
    EXPECT_EQ(s.CopyPosition(0), Vector3(-2, 0, 12));
    EXPECT_EQ(s.editor->placing(), "") << "a drag does not arm the entry";
    // Let go over the panel again: nothing placed.
    s.Stroke(s.Widget("Editor Panel/Card/Coin"), s.Widget("Editor Panel/Card/Key"));
    EXPECT_EQ(s.editor->state().Entries.size(), 1u);
}

TEST_F(PlacingTest, PickingOnATieTakesTheNewestObject) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.editor->PlaceAt(k_Coin, Vector3(0, 0, 10));
    // PlaceAt steps aside for an occupied cell, so this coin lands at z 11. MoveSelected does not,
    // which is how the two can end up on one spot.
    s.editor->PlaceAt(k_Coin, Vector3(0, 0, 10));
    ASSERT_EQ(s.editor->state().Entries[1].Position.z, 11.0f);
    // Stacked by hand on the first one's spot: the ray meets both boxes at the same distance.
    s.editor->MoveSelected(Vector3(0, 0, 10));
    s.tw.RunFrames(1);
    // Entry 1 is still selected from the move. Clearing it makes sure the index checked at the end
    // comes from the tap.
    s.editor->Select(-1);
    s.Tap(s.ScreenOf(Vector3(0, 1, 10)));
    EXPECT_EQ(s.editor->selected(), 1);
}

TEST_F(PlacingTest, BoxAndShiftClickSelectAndTheSelectionMovesAsOne) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    for (float x : {-2.0f, 0.0f, 2.0f})
        s.editor->PlaceAt(k_Coin, Vector3(x, 0, 12));
    s.tw.RunFrames(1);
    // A box from empty track around the two on the left.
    s.Stroke(s.ScreenOf(Vector3(-3.5f, 0, 9)), s.ScreenOf(Vector3(1, 0, 16)));
    // The box spans x from -3.5 to 1, so it takes the coins at -2 and 0 and leaves the one at 2.
    EXPECT_EQ(s.editor->selection().indices(), (std::vector<int>{0, 1}));
    // Shift-click adds the third, and again takes it out.
    s.Key("shift", true);
    s.Tap(s.ScreenOf(Vector3(2, 1, 12)));
    EXPECT_EQ(s.editor->selection().indices(), (std::vector<int>{0, 1, 2}));
    s.Tap(s.ScreenOf(Vector3(2, 1, 12)));
    s.Key("shift", false);
    EXPECT_EQ(s.editor->selection().indices(), (std::vector<int>{0, 1}));
    // Dragging one of the two moves both, one step.
    size_t steps = s.editor->commands().undoCount();
    // Entry 0 goes from z 12 to 20, and entry 1 follows by the same 8. The drag spreads over
    // several frames, yet it has to count as one undo step.
    s.Drag(0, Vector3(-2, 0, 20));
    EXPECT_EQ(s.CopyPosition(0), Vector3(-2, 0, 20));
    EXPECT_EQ(s.CopyPosition(1), Vector3(0, 0, 20));
    EXPECT_EQ(s.CopyPosition(2), Vector3(2, 0, 12));
    EXPECT_EQ(s.editor->commands().undoCount(), steps + 1);
    // A click (no drag) on one of them selects it alone.
    s.Tap(s.ScreenOf(Vector3(0, 1, 20)));
    EXPECT_EQ(s.editor->selection().indices(), (std::vector<int>{1}));
    // A click on the empty track clears it.
    s.Tap(s.ScreenOf(Vector3(0, 0, 30)));
    EXPECT_TRUE(s.editor->selection().empty());
}

TEST_F(PlacingTest, CopyPasteDuplicateAndDeleteWorkOnTheWholeSelection) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.editor->PlaceAt(k_Coin, Vector3(-1, 0, 10));
    s.editor->PlaceAt(k_Gate, Vector3(1, 0, 10));
    s.editor->SelectAll();
    struct Step {
        const char* what;
        std::function<void(LevelEditor&)> act;
        size_t objects;
        std::vector<int> selected;
        /// The z of each entry (the designer's spots).
        std::vector<float> z;
    };
    // The steps share one editor and build on each other, so their order matters. Copying takes
    // the pair at z 12, and the paste puts that pair at 60. Undoing the delete brings the objects
    // back but not their selection.
    const Step steps[] = {
        {"duplicate: a step along, beside the originals",
         [](LevelEditor& e) { e.DuplicateSelected(); },
         4,
         {2, 3},
         {10, 10, 11, 11}},
        {"duplicate the copies: a step past them",
         [](LevelEditor& e) { e.DuplicateSelected(); },
         6,
         {4, 5},
         {10, 10, 11, 11, 12, 12}},
        {"copy changes nothing", [](LevelEditor& e) { e.CopySelected(); }, 6, {4, 5}, {10, 10, 11, 11, 12, 12}},
        {"paste: the group's front where the camera looks (z 60)",
         [](LevelEditor& e) {
             // Paste takes its place along the track from the camera's focus, so this has to be
             // set first.
             e.cameraRig()->focusZ = 60;
             e.Paste();
         },
         8,
         {6, 7},
         {10, 10, 11, 11, 12, 12, 60, 60}},
        {"delete the pasted pair", [](LevelEditor& e) { e.DeleteSelected(); }, 6, {}, {10, 10, 11, 11, 12, 12}},
        {"undo the delete", [](LevelEditor& e) { e.Undo(); }, 8, {}, {10, 10, 11, 11, 12, 12, 60, 60}},
    };
    for (const Step& step : steps) {
        step.act(*s.editor);
        s.tw.RunFrames(1);
        ASSERT_EQ(s.editor->state().Entries.size(), step.objects) << step.what;
        // The view must hold one copy for each entry, also after a delete and its undo.
        EXPECT_EQ(s.editor->view().copyCount(), static_cast<int>(step.objects)) << step.what;
        EXPECT_EQ(s.editor->selection().indices(), step.selected) << step.what;
        for (size_t i = 0; i < step.z.size(); ++i)
            EXPECT_EQ(s.editor->state().Entries[i].Position.z, step.z[i]) << step.what << ", entry " << i;
    }
    // The clipboard outlives the paste, the delete and the undo.
    EXPECT_EQ(s.editor->clipboardSize(), 2u);
    // Copies keep the order and the x of their originals: entry 7 goes back through 5 and 3 to the
    // gate placed as entry 1, still at x 1. Only z was shifted.
    EXPECT_EQ(s.editor->state().Entries[7].SpawnablePrefab->path(), k_Gate);
    EXPECT_EQ(s.editor->state().Entries[7].Position.x, 1.0f);
}

TEST_F(PlacingTest, RotationGoesIn15DegreeStepsAndQuarterTurnsWithShift) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.editor->PlaceAt(k_Gate, Vector3(0, 0, 10));
    s.editor->RotateSelected();
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles.y, 15.0f);
    s.editor->RotateSelected(LevelEditor::k_RotateBigStep);
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles.y, 105.0f);
    // 105 - 120 is -15, which is stored as 345: angles wrap into one turn instead of going
    // negative.
    s.editor->RotateSelected(-120.0f);
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles.y, 345.0f);
    // Twenty-four steps come round exactly.
    for (int i = 0; i < 24; ++i)
        s.editor->RotateSelected();
    // The exact comparison holds because whole multiples of 15 this small have no rounding error
    // as floats. The quaternion below comes from sines and cosines, so it is compared with Near.
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles.y, 345.0f);
    s.tw.RunFrames(1);
    EXPECT_TRUE(Near(s.editor->view().Copy(0)->transform().rotation(), engine::Quaternion::Euler(0, 345, 0)));
}

TEST_F(PlacingTest, ARenameFollowsTheGamesRuleForLevelNamesAndSaysWhy) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    struct Case {
        std::string name;
        bool taken;
        std::string message;
    };
    // Only the first name is taken. The blank name also begins with a space, yet it gets the
    // message about being blank, so that reason comes before the one about spaces.
    const Case cases[] = {
        {"Gauntlet 2", true, "Saves as " + dataDir + "/levels/Gauntlet 2.json"},
        {" Gauntlet", false, "Not renamed to \" Gauntlet\": it begins or ends with a space"},
        {"  ", false, "Not renamed to \"  \": it is blank"},
        {"a/b", false, "Not renamed to \"a/b\": it holds a folder separator; a level's name is a file name of its own"},
        {"..", false, "Not renamed to \"..\": it names a folder, not a level"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.editor->Rename(c.name), c.taken) << c.name;
        EXPECT_EQ(s.editor->message(), c.message) << c.name;
    }
    // The four refused names left the accepted one in place.
    EXPECT_EQ(s.editor->levelName(), "Gauntlet 2");
}

} // namespace
