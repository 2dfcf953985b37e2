/*
 * Drives the level editor through the real binary with scripted touches and keys, then checks the
 * JSON summary, the level files written and the exit codes. A script is plain text put together
 * from gestures, each set on a frame number and aimed at a panel button or at a track point
 * projected to the screen. The frame count given to a run decides how much of its script is
 * played. Where a test starts the binary more than once, the runs share state only through files
 * in the test's temporary folder.
 */
#include "tests/e2e/EditorScript.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::RunBoomrush;
using namespace editor_script;

namespace {

// The panel's buttons in screen pixels (the panel is laid out on a 1280 x 720 reference).
const std::pair<float, float> k_SpeedGateButton{275, 596};
// Screen y counts up from the bottom edge: 687 of 720 is near the top, while Save and Play at 121
// are near the bottom.
const std::pair<float, float> k_NameField{150, 687};
const std::pair<float, float> k_SaveButton{64, 121};
const std::pair<float, float> k_PlayButton{275, 121};

/// Drags a speed gate from the palette onto the track, pulls GateRush's first coin 2.4 to the right, renames the level
/// "mygates" and saves it; `end` is the frame after the last line.
std::string EditingScript(int& end) {
    // One view serves the whole script and is never updated, so the projected points hold only
    // while the camera stays where it was when the editor opened.
    OpeningView view;
    // A speed gate dragged from the palette onto the centre line at z 20.
    std::string script = PaletteDrag(2, k_SpeedGateButton, view.Project(0, 0, 20));
    // GateRush's first coin stands at (0, 0, 35), its disc a unit up; pulled 2.4 to the right.
    auto press = view.Project(0, 1, 35);
    // The press lands on the disc a unit above the track, so the same pixel meets the ground at
    // another point than (0, 35). Measuring the moves from that ground point makes the pull
    // exactly 2.4 wide; measured from the coin's own position, it would also include the offset
    // between the two.
    auto ground = view.Ground(press.first, press.second);
    script += Line(10, 0, press, "Began");
    for (int i = 1; i <= 3; ++i)
        script += Line(10 + i, 0, view.Project(ground.first + 0.8f * static_cast<float>(i), 0, ground.second), "Moved");
    script += Line(16, 0, view.Project(ground.first + 2.4f, 0, ground.second), "Ended");
    // A new name: into the name field, Backspace over "GateRush", type, Return.
    script += Tap(20, k_NameField);
    // Keys start two frames apart: eight Backspaces on frames 24 to 38, one for each letter of
    // "GateRush", then seven letters on 40 to 52. Opening a level with a longer name would need
    // more Backspaces, or part of the old name would stay in front of the new one.
    int frame = 24;
    for (int i = 0; i < 8; ++i, frame += 2)
        script += Key(frame, "backspace");
    for (const char* k : {"m", "y", "g", "a", "t", "e", "s"}) {
        script += Key(frame, k);
        frame += 2;
    }
    script += Key(frame, "return");
    script += Tap(frame + 4, k_SaveButton);
    // Return falls on frame 54 and the Save tap starts on 58, so the end at 66 leaves eight frames
    // for the tap and the save.
    end = frame + 12;
    return script;
}

TEST(EditorRun, OpenAShippedLevelDropAGateMoveACoinSaveUnderANewNameAndRaceIt) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-e2e");
    int end = 0;
    std::string script = EditingScript(end);
    // Takes back the 12 that EditingScript adds, giving 54, the frame of Return. The picture is
    // then taken on 64, after the Save tap and before the run stops at 66; the two 12s must change
    // together.
    const int frame = end - 12;
    std::string touches = data + "/edit.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the binary opens it.
    std::ofstream(touches) << script;
    std::string picture = data + "/editor.png";
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "GateRush", "--touches",
                          touches, "--frames", std::to_string(end), "--summary", "--screenshot",
                          std::to_string(frame + 10) + ":" + picture});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = LastJson(r.out);
    const auto& editor = j["editor"];
    EXPECT_EQ(editor["level"], "mygates");
    EXPECT_EQ(editor["objects"], 22);
    // One step for the dropped gate and one for the coin's whole drag, however many moves it had.
    // Renaming and saving add none.
    EXPECT_EQ(editor["undo"], 2) << editor.dump();
    EXPECT_EQ(editor["dirty"], false);
    EXPECT_EQ(editor["selected"]["template"], "templates/levels/Coin.json");
    // The coin was pulled 2.4 but comes to rest at 2.0, and the saved file below must hold that
    // same settled value.
    EXPECT_EQ(editor["selected"]["position"], nlohmann::json::array({2.0, 0.0, 35.0}));
    EXPECT_EQ(j["errors"], 0);
    EXPECT_TRUE(fs::exists(picture));
    const std::string saved = ReadFile(fs::path(data) / "levels" / "mygates.json");
    // Matches raw text, so the writer's key order, spacing and "2.0" number style are checked
    // along with the value.
    EXPECT_NE(saved.find("\"SpawnablePrefab\": \"templates/levels/Coin.json\", \"Position\": [2.0, 0.0, 35.0]"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\"SpawnablePrefab\": \"templates/levels/SpeedGate.json\", \"Position\": [0.0, 0.0, 20.0]"),
              std::string::npos)
        << saved;
    EXPECT_FALSE(fs::exists(fs::path(data) / "levels" / "GateRush.json"));

    // A separate process with the same data folder, so the race can find "mygates" only through
    // the file saved above.
    auto race = RunBoomrush({"--headless", "--seed", "4", "--fixed-dt", "0.02", "--data-dir", data, "--level",
                             "mygates", "--autoplay", "--until-results", "--summary"});
    ASSERT_EQ(race.exitCode, 0) << race.err;
    auto rj = LastJson(race.out);
    EXPECT_EQ(rj["level"]["name"], "mygates");
    // The traps the bot's shots and the runner break go from the level: 22 were placed.
    EXPECT_EQ(rj["level"]["spawnables"], 16);
    EXPECT_EQ(rj["race"]["finished"], true);
    EXPECT_EQ(rj["race"]["results"].size(), 30u);
    fs::remove_all(data);
}

TEST(EditorRun, ARecordedEditingSessionReplaysToTheSameSummaryAndFile) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-replay");
    int end = 0;
    // This call also sets the end frame, which the lambda below reads by reference, so it has to
    // come before the first run.
    std::ofstream(data + "/edit.txt") << EditingScript(end);
    auto run = [&](const std::string& dir, const std::string& touches, const std::string& record) {
        std::vector<std::string> args = {
            "--headless", "--fixed-dt", "0.02",     "--data-dir",        dir,        "--edit", "GateRush",
            "--touches",  touches,      "--frames", std::to_string(end), "--summary"};
        if (!record.empty()) args.insert(args.end(), {"--record", record});
        return RunBoomrush(args);
    };
    fs::create_directories(data + "/first");
    fs::create_directories(data + "/again");
    auto first = run(data + "/first", data + "/edit.txt", data + "/rec.txt");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string recording = ReadFile(data + "/rec.txt");
    EXPECT_NE(recording.find(" key backspace 1"), std::string::npos) << recording;
    // Replays the recording in place of the script, for the same number of frames but with a
    // folder of its own, so the level compared below is one this run saved itself.
    auto again = run(data + "/again", data + "/rec.txt", "");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto a = LastJson(first.out), b = LastJson(again.out);
    // The message names the data folder, which differs between the two runs.
    for (auto* j : {&a, &b}) {
        (*j)["editor"].erase("message");
        (*j)["labels"].erase("Editor Panel/Card/Message");
    }
    // The JSON library keeps object keys sorted, so equal summaries give equal text.
    EXPECT_EQ(a.dump(), b.dump());
    EXPECT_EQ(ReadFile(data + "/first/levels/mygates.json"), ReadFile(data + "/again/levels/mygates.json"));
    fs::remove_all(data);
}

TEST(EditorRun, AnEntryWithAFlatScaleIsShownAndSelectableInTheEditorAndLeftOutOfTheRace) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-flat");
    fs::create_directories(fs::path(data) / "levels");
    std::ofstream(fs::path(data) / "levels/Flat.json") << R"({"type": "LevelDefinition", "LevelLength": 100,
        "StartPrefab": "templates/levels/StartLine.json", "EndPrefab": "templates/levels/FinishLine.json",
        "Spawnables": [
          {"SpawnablePrefab": "templates/levels/SpeedGate.json", "Position": [0, 0, 20], "Scale": [1, 0, 1]},
          {"SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 40]}]})";
    std::string touches = data + "/select.txt";
    // A press on the flat gate's beam, shown at its template's size.
    std::ofstream(touches) << Tap(4, OpeningView().Project(0, 3.05f, 20));
    // Twelve frames are enough for the tap on frame 4 to select the gate and for the message about
    // its scale to appear.
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "Flat", "--touches",
                          touches, "--frames", "12", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto edited = LastJson(r.out);
    EXPECT_EQ(edited["editor"]["objects"], 2);
    EXPECT_EQ(edited["editor"]["selected"]["index"], 0) << edited["editor"].dump();
    EXPECT_EQ(edited["editor"]["message"],
              "This object's scale cannot be used (a 0 or not a number); the race leaves it out until it is scaled");

    auto race = RunBoomrush({"--headless", "--seed", "2", "--fixed-dt", "0.02", "--data-dir", data, "--level", "Flat",
                             "--frames", "30", "--summary"});
    ASSERT_EQ(race.exitCode, 0) << race.err;
    auto raced = LastJson(race.out);
    EXPECT_EQ(raced["level"]["spawnables"], 1) << "only the coin";
    fs::remove_all(data);
}

TEST(EditorRun, PlayRacesTheLevelAndEscapeComesBackToTheEdits) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-play");
    std::string touches = data + "/play.txt";
    // Play is tapped on frame 8 and Escape pressed on 120. One script therefore serves both runs:
    // stopped at 100 it is still racing, stopped at 130 it is back in the editor.
    std::ofstream(touches) << PaletteDrag(2, k_SpeedGateButton, OpeningView().Project(0, 0, 20)) << Tap(8, k_PlayButton)
                           << Key(120, "escape");
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "Sketch", "--touches",
                          touches, "--frames", "100", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto during = LastJson(r.out);
    EXPECT_EQ(during["editor"]["playing"], true);
    EXPECT_EQ(during["race"]["opponents"], 29);
    EXPECT_EQ(during["level"]["spawnables"], 1);
    // Starts again from the beginning in the same data folder. Had playing saved the level, this
    // run would open it with a gate already there and count two objects instead of one.
    r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "Sketch", "--touches", touches,
                     "--frames", "130", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto after = LastJson(r.out);
    EXPECT_EQ(after["editor"]["playing"], false);
    EXPECT_EQ(after["editor"]["objects"], 1);
    // The undo step from before the race is still there, and the level still counts as unsaved.
    EXPECT_EQ(after["editor"]["undo"], 1);
    EXPECT_EQ(after["editor"]["dirty"], true);
    EXPECT_FALSE(after.contains("race"));
    EXPECT_EQ(after["errors"], 0);
    fs::remove_all(data);
}

TEST(EditorRun, BadNamesAndLevelsThatDoNotLoadOpenNothing) {
    // Names with a path in them, an empty name and ".." are refused as bad arguments with exit
    // code 2. A well-formed name whose level does not load gives 1, as checked below.
    for (const char* bad : {"../GateRush", "levels/GateRush", "", ".."}) {
        auto r = RunBoomrush({"--headless", "--edit", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--edit"), std::string::npos) << r.err;
    }
    auto both = RunBoomrush({"--headless", "--edit", "A", "--level", "GateRush"});
    EXPECT_EQ(both.exitCode, 2);
    std::string data = testing_support::MakeTempDir("boomrush-editor-bad");
    fs::create_directories(fs::path(data) / "levels");
    std::ofstream(fs::path(data) / "levels/Broken.json") << R"({"type": "LevelDefinition", "Spawnables": 3})";
    auto refused = RunBoomrush({"--headless", "--data-dir", data, "--edit", "Broken", "--summary"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Broken.json: Spawnables:"), std::string::npos) << refused.err;
    // Exactly one line break: the failure is reported once, on a single line, and no summary is
    // printed although one was asked for.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_EQ(refused.out, "");
    fs::remove_all(data);
}

} // namespace
