/*
 * Drives the level editor through whole sessions on a temporary data folder: editing, undo,
 * saving, recovery, closing and test play. The tests lean on one distinction throughout: the
 * editor's state holds the spot the designer chose, while the copy in the view shows it snapped to
 * the grid. Edits reach the state at once, and frames are then run so that the view, the key input
 * and the race can follow. Sessions opened one after another in the same test share the data
 * folder, which is how saved and recovered levels are read back.
 */
#include "app/CommandLine.h"
#include "app/EditorRun.h"
#include "app/GameSystems.h"
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/TestPlayCard.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/Spawnable.h"
#include "tests/game/Editor/EditorSession.h"
#include "tests/support/KilledChild.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using RizevOderer::Editor::LevelEditor;
using RizevOderer::Editor::LevelView;
using Field = LevelEditor::Field;
using engine::Vector2;
using engine::Vector3;
using testing_support::EditorSession;
using testing_support::Near;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are byte for byte, with no line-end translation. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own data folder and removes it afterwards. A session ends with its scope,
// but the folder lives until TearDown, so a later session in the same test finds what an earlier
// one wrote.
struct EditorTest : ::testing::Test {
    std::string dataDir;
    void SetUp() override { dataDir = testing_support::MakeTempDir("boomrush_editor"); }
    void TearDown() override { fs::remove_all(dataDir); }
    // The level file in the test's data folder, where Save writes, as opposed to the shipped level
    // in the content folder.
    fs::path OwnFile(const std::string& name) const { return fs::path(dataDir) / "levels" / (name + ".json"); }
};

TEST_F(EditorTest, ADragSnapsFromWhereThePointerPutsTheObjectAndAGridChangeComesBackExactly) {
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    int coin = s.FirstOf("Coin");
    ASSERT_GE(coin, 0);
    Vector3 before = s.CopyPosition(coin);
    Vector3 target(2.4f, before.y, before.z + 3.6f);
    s.Drag(coin, target);
    EXPECT_EQ(s.editor->selected(), coin);
    // The spawnable snapped it in the editing-mode frames: x 2.4 -> 2, z 38.6 -> 39.
    EXPECT_EQ(s.CopyPosition(coin), Vector3(2.0f, before.y, before.z + 4.0f));
    // The state and the spawnable's saved position keep the unsnapped target. The tolerance is
    // there because the drag goes through the pointer, which does not land on the exact number.
    EXPECT_TRUE(Near(s.editor->state().Entries[static_cast<size_t>(coin)].Position, target, 2e-3f));
    EXPECT_TRUE(Near(s.editor->view().SpawnableOf(coin)->SavedPosition(), target, 2e-3f));
    // However many frames the drag took, it is one undo step.
    EXPECT_EQ(s.editor->commands().undoCount(), 1u);
    EXPECT_TRUE(s.editor->dirty());

    s.editor->StepField(Field::Grid, 1);
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->state().level().GridSize, 2.0f);
    // Snapping starts again from the kept 38.6: on a grid of 2 that is 19.3 steps, rounded to 19,
    // so z 38, three more than the 35 it began at.
    EXPECT_EQ(s.CopyPosition(coin), Vector3(2.0f, before.y, before.z + 3.0f));
    s.editor->StepField(Field::Grid, -1);
    s.tw.RunFrames(1);
    // Back on grid 1 the object returns to 39. Had the grid change replaced the kept spot with 38,
    // it would stay at 38.
    EXPECT_EQ(s.CopyPosition(coin), Vector3(2.0f, before.y, before.z + 4.0f));

    // Dragged past the slab's edge (8 wide), it stops at the edge.
    s.Drag(coin, Vector3(9.0f, before.y, before.z + 4.0f));
    // The slab is centred on x 0, so a width of 8 ends at x 4.
    EXPECT_EQ(s.CopyPosition(coin), Vector3(4.0f, before.y, before.z + 4.0f));

    // A designer's spot that is a tie goes to the even neighbour; height is never snapped.
    s.editor->Select(coin);
    s.editor->MoveSelected(Vector3(2.5f, 0.3f, -3.5f));
    s.tw.RunFrames(1);
    // The ties: 2.5 lies between 2 and 3 and goes to 2, -3.5 lies between -4 and -3 and goes to
    // -4. The height 0.3 passes through unchanged.
    EXPECT_EQ(s.CopyPosition(coin), Vector3(2.0f, 0.3f, -4.0f));
    // Snap off shows the designer's own spot.
    s.editor->SetSnapToGrid(false);
    s.tw.RunFrames(1);
    EXPECT_EQ(s.CopyPosition(coin), Vector3(2.5f, 0.3f, -3.5f));
}

TEST_F(EditorTest, TheTrackShowsItsGridAndHidesItWhileSnappingIsOff) {
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    // Counts the lines in one direction of the grid. Each line takes two positions in the
    // renderer, hence the halving; -1 means the grid or the named child is not there, which no
    // expected count can match.
    auto lines = [&](const char* name) {
        engine::GameObject* grid = s.editor->view().grid();
        engine::Transform* t = grid ? grid->transform().Find(name) : nullptr;
        return t ? t->gameObject().GetComponent<engine::LineRenderer>()->positionCount() / 2 : -1;
    };
    // GateRush: 8 wide, from z -5 to 310.
    EXPECT_EQ(lines("Along"), 9);
    // From -5 to 310 is 315 units, so 316 lines with both ends counted.
    EXPECT_EQ(lines("Across"), 316);
    s.editor->StepField(Field::Grid, 1);
    EXPECT_EQ(lines("Along"), 5);
    // On a grid of 2, 157 whole steps fit into 315 units, which makes 158 lines.
    EXPECT_EQ(lines("Across"), 158);
    // Three steps down halve the grid each time, from 2 to 1, 0.5 and 0.25.
    s.editor->StepField(Field::Grid, -1);
    s.editor->StepField(Field::Grid, -1);
    s.editor->StepField(Field::Grid, -1);
    // A quarter-unit grid would be 1,261 lines across the track: every fourth is drawn.
    EXPECT_EQ(lines("Along"), 33);
    // Every fourth of the 1,261 lines, the first included, gives 316 again. The 33 lines along the
    // track (8 / 0.25 + 1) are few enough to be drawn in full.
    EXPECT_EQ(lines("Across"), 316);
    s.editor->SetSnapToGrid(false);
    EXPECT_FALSE(s.editor->view().grid()->activeSelf());
}

TEST_F(EditorTest, UndoAndRedoWalkEveryKindOfEditBackAndForth) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    ASSERT_EQ(s.editor->state().Entries.size(), 0u);
    EXPECT_EQ(s.editor->state().level().LevelLength, 150.0f);
    // One row of a running sequence: each act works on what the rows before it left, and the
    // counts are those expected after it. Rows cannot be reordered or removed without recounting
    // the ones that follow.
    struct Step {
        const char* what;
        std::function<void(LevelEditor&)> act;
        size_t objects;
        size_t undo;
        size_t redo;
    };
    // The rotate, scale and recolour rows select nothing themselves; they rely on a drop selecting
    // the object it adds, here the gate. Eight edits give eight undo steps; three undos leave 5
    // and 3, one redo makes that 6 and 2, and the next drop gives 7 and clears the redo side.
    const Step steps[] = {
        {"drop coin", [](LevelEditor& e) { e.Drop("templates/levels/Coin.json"); }, 1, 1, 0},
        {"drop gate", [](LevelEditor& e) { e.Drop("templates/levels/SpeedGate.json"); }, 2, 2, 0},
        {"rotate", [](LevelEditor& e) { e.RotateSelected(90); }, 2, 3, 0},
        {"scale", [](LevelEditor& e) { e.ScaleSelected(1.25f); }, 2, 4, 0},
        {"recolour", [](LevelEditor& e) { e.RecolourSelected(); }, 2, 5, 0},
        {"duplicate", [](LevelEditor& e) { e.DuplicateSelected(); }, 3, 6, 0},
        {"length", [](LevelEditor& e) { e.StepField(Field::Length, 1); }, 3, 7, 0},
        {"delete", [](LevelEditor& e) { e.DeleteSelected(); }, 2, 8, 0},
        {"undo delete", [](LevelEditor& e) { e.Undo(); }, 3, 7, 1},
        {"undo length", [](LevelEditor& e) { e.Undo(); }, 3, 6, 2},
        {"undo duplicate", [](LevelEditor& e) { e.Undo(); }, 2, 5, 3},
        {"redo duplicate", [](LevelEditor& e) { e.Redo(); }, 3, 6, 2},
        {"new edit drops the redo steps", [](LevelEditor& e) { e.Drop("templates/levels/Key.json"); }, 4, 7, 0},
        {"redo with nothing to redo", [](LevelEditor& e) { e.Redo(); }, 4, 7, 0},
    };
    for (const Step& step : steps) {
        step.act(*s.editor);
        s.tw.RunFrames(1);
        EXPECT_EQ(s.editor->state().Entries.size(), step.objects) << step.what;
        EXPECT_EQ(s.editor->view().copyCount(), static_cast<int>(step.objects)) << step.what;
        EXPECT_EQ(s.editor->commands().undoCount(), step.undo) << step.what;
        EXPECT_EQ(s.editor->commands().redoCount(), step.redo) << step.what;
    }
    // The gate (entry 1) as rotated, scaled and recoloured; its copy shows the same.
    const auto& gate = s.editor->state().Entries[1];
    EXPECT_EQ(gate.EulerAngles, Vector3(0, 90, 0));
    EXPECT_EQ(gate.Scale, Vector3(1.25f, 1.25f, 1.25f));
    EXPECT_TRUE(Near(s.editor->view().Copy(1)->transform().rotation(), engine::Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(s.editor->view().Copy(1)->transform().localScale(), Vector3(1.25f, 1.25f, 1.25f));
    // Undo everything: the level is as it was opened, with no copies left over.
    while (s.editor->commands().CanUndo())
        s.editor->Undo();
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->state().Entries.size(), 0u);
    EXPECT_EQ(s.editor->view().copyCount(), 0);
    EXPECT_EQ(s.editor->view().liveDefinition()->LevelLength, 150.0f);
    EXPECT_FALSE(s.editor->dirty());
    // Saved in the middle: undoing away from it and redoing back to it.
    s.editor->Redo();
    ASSERT_TRUE(s.editor->Save());
    EXPECT_FALSE(s.editor->dirty());
    s.editor->Undo();
    EXPECT_TRUE(s.editor->dirty());
    s.editor->Redo();
    EXPECT_FALSE(s.editor->dirty());
}

TEST_F(EditorTest, KeysWorkAlsoWhenACombinationComesAndGoesWithinOneFrame) {
    EditorSession s(dataDir, "Keys");
    ASSERT_TRUE(s.opened);
    s.editor->Drop("templates/levels/Coin.json");
    s.editor->Drop("templates/levels/Key.json");
    // Script lines carry absolute frame numbers, so they are written relative to the frame the
    // world has reached now.
    long long f = s.tw.world.frameCount();
    auto at = [&](long long n) { return std::to_string(f + n); };
    // A quick Ctrl+Z (the key goes), then R turns the coin 15 degrees and a quick Shift+R a quarter turn more.
    std::istringstream text(at(0) + " key ctrl 1\n" + at(0) + " key z 1\n" + at(0) + " key z 0\n" + at(0) +
                            " key ctrl 0\n" + at(2) + " key r 1\n" + at(3) + " key r 0\n" + at(4) + " key shift 1\n" +
                            at(4) + " key r 1\n" + at(4) + " key r 0\n" + at(4) + " key shift 0\n");
    std::string error;
    auto script = engine::TouchScript::Parse(text, "keys", error);
    ASSERT_TRUE(script) << error;
    s.input().SetScript(std::move(*script));
    s.tw.RunFrames(1);
    // The undo took back the second drop, so the coin remains as entry 0.
    EXPECT_EQ(s.editor->state().Entries.size(), 1u);
    EXPECT_EQ(s.editor->commands().redoCount(), 1u);
    // Frame f has run and R comes at f+2, so the coin has to be selected here for the turn to
    // reach it.
    s.editor->Select(0);
    s.tw.RunFrames(3);
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles, Vector3(0, 15, 0));
    s.tw.RunFrames(2);
    // The 15 degrees from the plain R plus 90 from Shift+R.
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles, Vector3(0, 105, 0));
}

TEST_F(EditorTest, ClosingWithUnsavedEditsAsksSaveDiscardOrCancel) {
    EditorSession s(dataDir, "Closing");
    ASSERT_TRUE(s.opened);
    EXPECT_TRUE(s.editor->MayClose()) << "nothing to lose";
    s.editor->Drop("templates/levels/Coin.json");
    // With unsaved edits MayClose does more than answer: it also puts the question up. Calling it
    // again while the question is open changes nothing.
    EXPECT_FALSE(s.editor->MayClose());
    EXPECT_FALSE(s.editor->MayClose()) << "a second close while asking (the quit a window close brings) still asks";
    EXPECT_TRUE(s.editor->askingToClose());
    s.tw.RunFrames(1);
    engine::GameObject* question = engine::GameObject::Find("Close Question");
    ASSERT_TRUE(question) << "the question is on screen";
    EXPECT_TRUE(question->activeInHierarchy());
    EXPECT_FALSE(s.tw.world.quitRequested());

    s.editor->CancelClose();
    EXPECT_FALSE(s.editor->askingToClose());
    EXPECT_FALSE(s.tw.world.quitRequested());
    EXPECT_EQ(s.editor->state().Entries.size(), 1u) << "Cancel keeps the edits";

    // Cancel closed the question, so it has to be asked again before Discard can answer it.
    EXPECT_FALSE(s.editor->MayClose());
    s.editor->CloseDiscarding();
    EXPECT_TRUE(s.tw.world.quitRequested());
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / "levels" / "Closing.json")) << "Discard writes nothing";
}

TEST_F(EditorTest, SavedThenUndoneThenANewEditIsUnsaved) {
    EditorSession s(dataDir, "SavePoint");
    ASSERT_TRUE(s.opened);
    s.editor->Drop("templates/levels/Coin.json");
    ASSERT_TRUE(s.editor->Save());
    EXPECT_TRUE(s.editor->MayClose());
    // Saved, undone, then a new edit: the saved level cannot be reached again, so closing asks.
    s.editor->Undo();
    // The save was made one step into the history, and after the undo this drop makes it one step
    // again. Comparing step counts alone would call the level saved, although it now holds a key
    // instead of the coin.
    s.editor->Drop("templates/levels/Key.json");
    EXPECT_TRUE(s.editor->dirty());
    EXPECT_FALSE(s.editor->MayClose());
}

TEST_F(EditorTest, ClosingAndSavingWritesTheLevelThenQuits) {
    EditorSession s(dataDir, "CloseSave");
    ASSERT_TRUE(s.opened);
    s.editor->Drop("templates/levels/Coin.json");
    EXPECT_FALSE(s.editor->MayClose());
    // Saving from the question does both parts: the file is on disk and the level clean by the
    // time the quit is requested.
    s.editor->CloseSaving();
    EXPECT_TRUE(s.tw.world.quitRequested());
    EXPECT_FALSE(s.editor->dirty());
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "levels" / "CloseSave.json"));
}

TEST_F(EditorTest, UnsavedEditsWrittenOnAForcedQuitOpenAgainUnsaved) {
    // The recovery lies beside the level under its own extension, so writing it never touches the
    // level's file.
    const fs::path recovery = fs::path(dataDir) / "levels" / "Kept.recovery";
    {
        // The scope ends this session before the next one opens the same level, so the edits can
        // come back from disk alone.
        EditorSession s(dataDir, "Kept");
        ASSERT_TRUE(s.opened);
        EXPECT_FALSE(s.editor->WriteRecovery()) << "nothing unsaved, nothing written";
        EXPECT_FALSE(fs::exists(recovery));
        s.editor->Drop("templates/levels/Coin.json");
        s.editor->MoveSelected(Vector3(1.3f, 0.5f, 12.4f));
        ASSERT_TRUE(s.editor->WriteRecovery());
    }
    EXPECT_TRUE(fs::exists(recovery));
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / "levels" / "Kept.json")) << "the level itself is not saved";
    {
        EditorSession s(dataDir, "Kept");
        ASSERT_TRUE(s.opened);
        ASSERT_EQ(s.editor->state().Entries.size(), 1u);
        // The recovery keeps 1.3 and 12.4 as placed, where the grid would have given 1 and 12.
        EXPECT_EQ(s.editor->state().Entries[0].Position, Vector3(1.3f, 0.5f, 12.4f))
            << "the designer's spot, unsnapped";
        EXPECT_TRUE(s.editor->dirty());
        EXPECT_EQ(s.editor->message(), "Recovered unsaved edits from " + recovery.string() + " (not saved yet)");
        // A real save makes the recovery obsolete. If it stayed, the next session would bring it
        // up again as unsaved edits; the last session below opens clean.
        ASSERT_TRUE(s.editor->Save());
        EXPECT_FALSE(fs::exists(recovery)) << "saved, the recovery goes";
    }
    {
        EditorSession s(dataDir, "Kept");
        EXPECT_FALSE(s.editor->dirty());
        EXPECT_EQ(s.editor->state().Entries.size(), 1u);
    }
}

TEST_F(EditorTest, SavingIsByteStableAndAnEditSurvivesSaveAndLoad) {
    const fs::path shipped = fs::path(BOOMRUSH_CONTENT_DIR) / "levels" / "GateRush.json";
    // Taken before any session runs, to show at the end that none of the saves reached the shipped
    // file.
    const std::string shippedBytes = ReadFile(shipped);
    std::string first;
    {
        EditorSession s(dataDir, "GateRush");
        ASSERT_TRUE(s.opened);
        ASSERT_TRUE(s.editor->Save()) << s.editor->message();
        first = ReadFile(OwnFile("GateRush"));
        ASSERT_TRUE(s.editor->Save());
        EXPECT_EQ(ReadFile(OwnFile("GateRush")), first) << "a second save of the same level";
    }
    EXPECT_NE(first.find("\"type\": \"LevelDefinition\""), std::string::npos);
    EXPECT_NE(first.find("\"SpawnablePrefab\": \"templates/levels/SpeedGate.json\""), std::string::npos);
    // No partly written file may remain beside the level after a finished save.
    EXPECT_FALSE(fs::exists(OwnFile("GateRush").string() + ".part"));
    {
        // The player's own file is the one opened now; saving it unchanged gives the same bytes.
        EditorSession s(dataDir, "GateRush");
        ASSERT_TRUE(s.opened);
        // Now that the data folder holds a GateRush of its own, it is opened in preference to the
        // shipped one, and the message names its path.
        EXPECT_NE(s.editor->message().find(OwnFile("GateRush").string()), std::string::npos) << s.editor->message();
        ASSERT_TRUE(s.editor->Save());
        EXPECT_EQ(ReadFile(OwnFile("GateRush")), first);
        s.editor->Select(0);
        s.editor->MoveSelected(Vector3(1.4f, 0.0f, 12.6f));
        s.editor->StepField(Field::Width, 1);
        s.tw.RunFrames(1);
        ASSERT_TRUE(s.editor->Save());
        EXPECT_FALSE(s.editor->dirty());
    }
    {
        EditorSession s(dataDir, "GateRush");
        ASSERT_TRUE(s.opened);
        // Moved to 1.4 and 12.6, the object comes back at the snapped 1 and 13. This differs from
        // a recovery, which gives back the unsnapped spot.
        EXPECT_EQ(s.editor->state().Entries[0].Position, Vector3(1.0f, 0.0f, 13.0f));
        EXPECT_EQ(s.editor->state().level().LevelWidth, 9.0f);
        EXPECT_EQ(s.editor->state().Entries.size(), 21u);
    }
    EXPECT_EQ(ReadFile(shipped), shippedBytes) << "the shipped level is never written";
}

TEST_F(EditorTest, AKillDuringSavingLeavesAWholeLevel) {
    // Saves a level growing by one coin at a time, reporting each finished save, and is killed at once
    // after the 40th, maybe in the middle of the next save: the file is a whole level holding every
    // coin of a finished save, never part of one.
    int last = testing_support::KillAfterReport(
        [&](const std::function<void(int)>& report) {
            EditorSession s(dataDir, "Killed");
            // The bound is far beyond 40, so the loop is still saving when the kill comes. A
            // failed save leaves it early, and the check for 40 then fails.
            for (int i = 1; i < 100000; ++i) {
                s.editor->Drop("templates/levels/Coin.json");
                if (!s.editor->Save()) return;
                // Reported after Save has returned, so the number i stands for a file that already
                // holds i coins.
                report(i);
            }
        },
        40);
    ASSERT_EQ(last, 40);
    // Loads the file in a fresh world without the editor; the types have to be registered before
    // the registry can build a level from it.
    testing_support::TestWorld tw;
    app::RegisterAllTypes();
    auto& assets = tw.world.AddSystem<engine::AssetRegistry>();
    auto level = assets.LoadFromFile<RizevOderer::Runner::LevelDefinition>(OwnFile("Killed").string());
    ASSERT_TRUE(level) << (engine::Log::Errors().empty() ? "" : engine::Log::Errors().front());
    ASSERT_TRUE(level->Spawnables);
    // At least 40 and not exactly 40, because further saves may have finished between the report
    // and the kill.
    EXPECT_GE(level->Spawnables->size(), 40u);
    for (const auto& entry : *level->Spawnables)
        EXPECT_EQ(entry.SpawnablePrefab->path(), "templates/levels/Coin.json");
}

TEST_F(EditorTest, AnInvalidLevelOrAnUnwritableFolderIsAMessageAndTheEditsStay) {
    {
        EditorSession s(dataDir, "Broken");
        ASSERT_TRUE(s.opened);
        s.editor->Drop("templates/levels/Coin.json");
        // The field takes the negative length without complaint. The level is judged when it is
        // saved or played, so the bad value stays in the state for the designer to correct.
        s.editor->SetField(Field::Length, -10.0f);
        EXPECT_FALSE(s.editor->Save());
        EXPECT_NE(s.editor->message().find("LevelLength"), std::string::npos) << s.editor->message();
        EXPECT_FALSE(fs::exists(OwnFile("Broken")));
        EXPECT_EQ(s.editor->state().level().LevelLength, -10.0f);
        EXPECT_EQ(s.editor->state().Entries.size(), 1u);
        EXPECT_TRUE(s.editor->dirty());
        s.editor->Play();
        EXPECT_FALSE(s.editor->playing());
        EXPECT_NE(s.editor->message().find("Cannot play"), std::string::npos);
    }
    // What happens to the data folder after the editor opened, and what Save then says.
    struct Case {
        const char* what;
        // Runs once the session is open, so the failure comes from Save and not from opening the
        // level.
        std::function<void(const std::string&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"data folder removed", [](const std::string& d) { fs::remove_all(d); }, "does not exist"},
        {"a file where the levels folder goes", [](const std::string& d) { std::ofstream(d + "/levels") << "x"; },
         "cannot make"},
        {"a folder where the level file goes",
         [](const std::string& d) { fs::create_directories(d + "/levels/Level.json"); }, "directory"},
    };
    for (const Case& c : cases) {
        // Each case wrecks its folder in a different way and so gets a new one. TearDown knows
        // dataDir alone, which is why this folder is removed at the end of the loop.
        std::string dir = testing_support::MakeTempDir("boomrush_editor_case");
        {
            EditorSession s(dir, "Level");
            ASSERT_TRUE(s.opened) << c.what;
            c.spoil(dir);
            s.editor->Drop("templates/levels/Key.json");
            EXPECT_FALSE(s.editor->Save()) << c.what;
            EXPECT_NE(s.editor->message().find(c.message), std::string::npos) << c.what << ": " << s.editor->message();
            EXPECT_EQ(s.editor->state().Entries.size(), 1u) << c.what;
            EXPECT_TRUE(s.editor->dirty()) << c.what;
        }
        fs::remove_all(dir);
    }
}

TEST_F(EditorTest, ALevelFileThatDoesNotLoadOpensNothing) {
    fs::create_directories(fs::path(dataDir) / "levels");
    // The stream is a temporary: it is closed at the end of this statement, so the text is on disk
    // before the session reads it.
    std::ofstream(OwnFile("Bad")) << R"({"type": "LevelDefinition", "LevelWidth": -3})";
    EditorSession s(dataDir, "Bad");
    EXPECT_FALSE(s.opened);
    EXPECT_EQ(LevelEditor::Instance(), nullptr);
    // One single error has to name both the file and the field; two errors with one name each
    // would not do.
    bool named = false;
    for (const std::string& e : engine::Log::Errors())
        named = named || (e.find("Bad.json") != std::string::npos && e.find("LevelWidth") != std::string::npos);
    EXPECT_TRUE(named);
}

TEST_F(EditorTest, PlayRacesTheEditedLevelUnsnappedAndEscapeComesBackWithTheEdits) {
    EditorSession s(dataDir, "GateRush");
    ASSERT_TRUE(s.opened);
    s.editor->Drop("templates/levels/SizeGate.json");
    s.tw.RunFrames(1);
    s.editor->Play();
    ASSERT_TRUE(s.editor->playing());
    s.tw.RunFrames(5);
    EXPECT_TRUE(s.tw.world.isPlaying());
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->CurrentLevel());
    // GateRush has 21 objects, and the size gate dropped above is the 22nd. It was never saved, so
    // the race must run from the editor's state.
    EXPECT_EQ(gm->CurrentLevel()->Spawnables->size(), 22u);
    auto* manager = RizevOderer::Runner::LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ActiveSpawnables().size(), 22u);
    // During play a spawnable moved from code stays where it was put.
    RizevOderer::Runner::Spawnable* raced = manager->ActiveSpawnables().front();
    // In editing mode this spot would snap to x 2 and z 31; in the race it must stay as set.
    raced->transform().SetPosition(Vector3(2.4f, 0.0f, 30.6f));
    s.tw.RunFrames(2);
    EXPECT_EQ(raced->transform().position(), Vector3(2.4f, 0.0f, 30.6f));

    // Escape, as a key line of a touches file.
    std::istringstream text(std::to_string(s.tw.world.frameCount()) + " key escape 1\n");
    std::string error;
    auto script = engine::TouchScript::Parse(text, "escape", error);
    ASSERT_TRUE(script) << error;
    s.input().SetScript(std::move(*script));
    s.tw.RunFrames(3);
    EXPECT_FALSE(s.editor->playing());
    EXPECT_FALSE(s.tw.world.isPlaying());
    EXPECT_EQ(RizevOderer::Runner::GameManager::Instance(), nullptr);
    EXPECT_EQ(s.editor->state().Entries.size(), 22u);
    EXPECT_EQ(s.editor->view().copyCount(), 22);
    // The drop made before the race can still be undone: racing neither clears the history nor
    // adds to it.
    EXPECT_EQ(s.editor->commands().undoCount(), 1u);
    EXPECT_TRUE(s.editor->dirty());
    // Still editing: a drop after the race is one more step.
    s.editor->Drop("templates/levels/Coin.json");
    EXPECT_EQ(s.editor->view().copyCount(), 23);
}

TEST_F(EditorTest, TestPlayEndsOnTheEditorsCardInAThrowawayStoreAndItsButtonComesBack) {
    EditorSession s(dataDir, "FirstSteps");
    ASSERT_TRUE(s.opened);
    // Kept as a pointer so the test can tell whether the world hands out this same store or
    // another one, during the race and after it.
    engine::PreferenceStore* designer = s.tw.world.GetSystem<engine::PreferenceStore>();
    ASSERT_TRUE(designer->SetInt("Level", 7));
    s.editor->Play();
    s.tw.RunFrames(5);
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(s.tw.world.GetSystem<engine::PreferenceStore>(), designer) << "the race stores elsewhere";
    // Written through the global preferences while the race runs. It must land in the race's
    // store, and the designer's store is checked for the key at the end.
    engine::PlayerPrefs::SetInt("Destroyed", 5);
    engine::GameObject* hint = engine::GameObject::Find("Test Play/Hint/Text");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->GetComponent<engine::Text>()->text(), "Test play: Escape goes back to the editor");

    // Declares the race won directly, so the test need not run the whole track.
    gm->Win();
    s.tw.RunFrames(3);
    RizevOderer::Editor::TestPlayCard* card = s.editor->testPlayCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->outcome(), RizevOderer::Runner::RaceOutcome::Won);
    EXPECT_EQ(card->title(), "Finished");
    EXPECT_FALSE(gm->ResultsShown()) << "the race's own results stay off";
    engine::GameObject* back = engine::GameObject::Find("Test Play/Result/Back to the editor");
    ASSERT_TRUE(back);
    // Fires the button's click handler directly, with no pointer involved.
    back->GetComponent<engine::Button>()->onClick.Invoke();
    s.tw.RunFrames(2);
    EXPECT_FALSE(s.editor->playing());
    EXPECT_EQ(engine::GameObject::Find("Test Play"), nullptr);
    EXPECT_EQ(s.tw.world.GetSystem<engine::PreferenceStore>(), designer);
    EXPECT_EQ(designer->GetInt("Level"), 7);
    EXPECT_FALSE(designer->HasKey("Destroyed"));
}

TEST(EditorPlayFromHere, TheRaceStartsAtTheSpotWithoutTheStretchBehindIt) {
    RizevOderer::Runner::LevelDefinition level;
    level.LevelLength = 100;
    level.Spawnables = std::make_shared<std::vector<RizevOderer::Runner::LevelDefinition::SpawnableObject>>();
    for (float z : {10.0f, 50.0f, 80.0f}) {
        RizevOderer::Runner::LevelDefinition::SpawnableObject e;
        e.Position = Vector3(1, 0, z);
        level.Spawnables->push_back(e);
    }
    // Starting at 50, the length is 100 - 50 = 50. The object at 10 lies behind the spot and is
    // dropped, the one exactly on it is kept and moves to 0, and the one at 80 moves to 30.
    auto shifted = LevelEditor::FromSpot(level, 50);
    EXPECT_EQ(shifted->LevelLength, 50.0f);
    ASSERT_EQ(shifted->Spawnables->size(), 2u);
    EXPECT_EQ((*shifted->Spawnables)[0].Position, Vector3(1, 0, 0));
    EXPECT_EQ((*shifted->Spawnables)[1].Position, Vector3(1, 0, 30));
    // The shifted level needs a list and entries of its own. Spawnables is a shared pointer, so
    // copying the definition alone would leave both levels on one list and shift the designer's
    // objects too.
    EXPECT_EQ(level.Spawnables->size(), 3u) << "the edited level is untouched";
    EXPECT_EQ((*level.Spawnables)[1].Position.z, 50.0f);
}

} // namespace
