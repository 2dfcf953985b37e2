/*
 * Edits one gate through the inspector's number fields and colour swatches, then checks the result
 * twice: in the editor's summary and in the saved level file. The frame counter runs through the
 * whole script, so each gesture starts after the one before it, and the picture, the save and the
 * run's length are all set from its final value.
 */
#include "tests/e2e/EditorScript.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace editor_script;
using testing_support::RunBoomrush;

namespace {

// The inspector's fields on a 1280 x 720 screen (a card at the bottom right).
const std::pair<float, float> k_PositionZ{1196, 161};
const std::pair<float, float> k_ScaleX{976, 89};
const std::pair<float, float> k_ThirdColour{1001, 49};

// Through the binary: GateRush's first speed gate picked, 40 typed into its position's z and 2 into its
// scale's x, the third colour pressed; saved with Ctrl+S.
TEST(EditorInspector, TypedNumbersAndAPickedColourChangeTheSelectedGate) {
    std::string data = testing_support::MakeTempDir("boomrush-editor-inspector");
    OpeningView view;
    // The gate stands at z 25, so two Backspaces clear its z before 40 is typed; the scale's
    // single "1" needs just one.
    std::string script = Tap(2, view.Project(0, 1.5f, 25)) + Tap(6, k_PositionZ);
    int frame = 10;
    for (const char* k : {"backspace", "backspace", "4", "0", "return"}) {
        script += Key(frame, k);
        frame += 2;
    }
    script += Tap(frame, k_ScaleX);
    frame += 4;
    for (const char* k : {"backspace", "2", "return"}) {
        script += Key(frame, k);
        frame += 2;
    }
    script += Tap(frame, k_ThirdColour);
    frame += 4;
    // The counter is 34 here: the colour was tapped on 30, the picture is taken on 36 and the save
    // follows on 38.
    const int picture = frame + 2;
    // Ctrl goes down before S and comes up after it, so it is held for the whole press of S.
    script += std::to_string(frame + 4) + " key ctrl 1\n" + std::to_string(frame + 4) + " key s 1\n" +
              std::to_string(frame + 5) + " key s 0\n" + std::to_string(frame + 5) + " key ctrl 0\n";
    std::ofstream(data + "/inspect.txt") << script;
    const std::string png = data + "/inspector.png";
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", data, "--edit", "GateRush", "--touches",
                          data + "/inspect.txt", "--frames", std::to_string(frame + 10), "--summary", "--screenshot",
                          std::to_string(picture) + ":" + png});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto editor = LastJson(r.out)["editor"];
    EXPECT_EQ(editor["selected"]["template"], "templates/levels/SpeedGate.json");
    EXPECT_EQ(editor["selected"]["position"], nlohmann::json::array({0.0, 0.0, 40.0}));
    // One step each for the position, the scale and the colour; single keystrokes and picking the
    // gate add none.
    EXPECT_EQ(editor["undo"], 3);
    EXPECT_EQ(editor["dirty"], false);
    EXPECT_TRUE(fs::exists(png));
    auto level = nlohmann::json::parse(ReadFile(fs::path(data) / "levels" / "GateRush.json"));
    const auto& gate = level["Spawnables"][0];
    EXPECT_EQ(gate["Position"], nlohmann::json::array({0.0, 0.0, 40.0}));
    EXPECT_EQ(gate["Scale"], nlohmann::json::array({2.0, 1.0, 1.0}));
    // 0x3cb35a, the palette's green.
    EXPECT_NEAR(gate["BaseColor"][0].get<double>(), 0x3c / 255.0, 1e-6);
    // Channels are saved as fractions of 1: 0xb3 is 179, and 179 / 255 is about 0.70196. The
    // tolerance allows for rounding in the file.
    EXPECT_NEAR(gate["BaseColor"][1].get<double>(), 0xb3 / 255.0, 1e-6);
    EXPECT_NEAR(gate["BaseColor"][2].get<double>(), 0x5a / 255.0, 1e-6);
    fs::remove_all(data);
}

} // namespace
