/*
 * Checks how numbers turn into text and back, then drives the inspector through a whole editor
 * session in a temporary data folder. Edits go in as typed text, as plain values or through a
 * pressed swatch, and the tests follow them into the level state, the undo count and the status
 * message. The object's copy in the view and the panel's widgets are read only after a frame has
 * run, since they are compared with what the edit left behind in the state.
 */
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/NumberText.h"
#include "game/Runner/Spawnable.h"
#include "tests/game/Editor/EditorSession.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using RizevOderer::Editor::LevelEditor;
using RizevOderer::Editor::NumberText;
using Property = LevelEditor::Property;
using engine::Vector3;
using testing_support::EditorSession;
using testing_support::Near;
namespace fs = std::filesystem;

namespace {

// A third reads with three decimals, while 10 and 2.5 carry no trailing zeros. A value that rounds
// to zero also loses its sign, so -0.0001 reads "0" and not "-0".
TEST(NumberText, NumbersReadAsADesignerWritesThem) {
    const std::pair<float, const char*> shown[] = {{10.0f, "10"},       {2.5f, "2.5"},        {0.1f, "0.1"},
                                                   {-0.0f, "0"},        {-0.0001f, "0"},      {1.0f / 3.0f, "0.333"},
                                                   {-12.25f, "-12.25"}, {150000.0f, "150000"}};
    for (auto [v, text] : shown)
        EXPECT_EQ(NumberText::Of(v), text) << v;
    // Spaces around the number and a decimal comma are accepted. The text as a whole has to be one
    // finite number: a unit after it, as in "2.5m", gives nullopt, and so do "inf" and "nan",
    // which the standard float parsers would take.
    const std::pair<const char*, std::optional<float>> typed[] = {
        {"12", 12.0f},         {" 2.5 ", 2.5f},      {"2,5", 2.5f},         {"-3", -3.0f},
        {"1e3", 1000.0f},      {"", std::nullopt},   {"abc", std::nullopt}, {"2.5m", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}};
    for (auto [text, v] : typed)
        EXPECT_EQ(NumberText::Parse(text), v) << text;
}

// The session is a local of the test body, so it is destroyed before TearDown deletes the folder
// it works in.
struct InspectorTest : ::testing::Test {
    std::string dataDir;
    void SetUp() override { dataDir = testing_support::MakeTempDir("boomrush_inspector"); }
    void TearDown() override { fs::remove_all(dataDir); }
};

TEST_F(InspectorTest, EveryAxisTypedIsOneUndoableStepAndWhatIsNoNumberIsRefused) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.editor->PlaceAt("templates/levels/SpeedGate.json", Vector3(0, 0, 10));
    s.tw.RunFrames(1);
    struct Case {
        Property property;
        int axis;
        const char* text;
        bool taken;
        Vector3 position, euler, scale;
        const char* message;
    };
    // The rows run in order on one object, and the three vectors hold its full state after that
    // row, so a row can't be moved or dropped alone. A refused row repeats the vectors of the row
    // before it. "0,5" comes back as "0.5" because the message is written from the parsed number,
    // not from the typed text.
    const Case cases[] = {
        {Property::Position, 0, "1.5", true, {1.5f, 0, 10}, {}, {1, 1, 1}, "Speed gate position x 1.5"},
        {Property::Position, 2, "40", true, {1.5f, 0, 40}, {}, {1, 1, 1}, "Speed gate position z 40"},
        {Property::Position, 1, "0,5", true, {1.5f, 0.5f, 40}, {}, {1, 1, 1}, "Speed gate position y 0.5"},
        {Property::Rotation, 1, "22.5", true, {1.5f, 0.5f, 40}, {0, 22.5f, 0}, {1, 1, 1}, "Speed gate turn y 22.5"},
        {Property::Scale, 0, "2", true, {1.5f, 0.5f, 40}, {0, 22.5f, 0}, {2, 1, 1}, "Speed gate scale x 2"},
        {Property::Scale,
         1,
         "0",
         false,
         {1.5f, 0.5f, 40},
         {0, 22.5f, 0},
         {2, 1, 1},
         "A scale goes from 0.1 to 20; 0 is not used"},
        {Property::Scale,
         2,
         "25",
         false,
         {1.5f, 0.5f, 40},
         {0, 22.5f, 0},
         {2, 1, 1},
         "A scale goes from 0.1 to 20; 25 is not used"},
        {Property::Position, 0, "left", false, {1.5f, 0.5f, 40}, {0, 22.5f, 0}, {2, 1, 1}, "\"left\" is not a number"},
    };
    size_t steps = s.editor->commands().undoCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.editor->SetSelectedText(c.property, c.axis, c.text), c.taken);
        s.tw.RunFrames(1);
        // Only an accepted value may add an undo step; after a refused one the count has to stay
        // where it was.
        if (c.taken) ++steps;
        const auto& e = s.editor->state().Entries[0];
        EXPECT_EQ(e.Position, c.position);
        EXPECT_EQ(e.EulerAngles, c.euler);
        EXPECT_EQ(e.Scale, c.scale);
        EXPECT_EQ(s.editor->commands().undoCount(), steps);
        EXPECT_EQ(s.editor->message(), c.message);
    }
    // The copy shows it: 1.5 snaps to the even neighbour 2, height kept.
    EXPECT_EQ(s.CopyPosition(0), Vector3(2, 0.5f, 40));
    EXPECT_EQ(s.editor->view().Copy(0)->transform().localScale(), Vector3(2, 1, 1));
    // The fields show the object as it stands.
    auto field = [&](const char* name) {
        // Find returns null for an inactive object and the result is used unchecked, so an object
        // must be selected and a frame run before this is called.
        return engine::GameObject::Find(std::string("Editor Panel/Inspector/") + name)
            ->GetComponent<engine::InputField>();
    };
    // The entry still holds the typed 1.5; the field reads the snapped place, 2.
    EXPECT_EQ(field("Position x")->text(), "2");
    EXPECT_EQ(field("Rotation y")->text(), "22.5");
    EXPECT_EQ(field("Scale x")->text(), "2");
    // The three refused rows left no step behind, so a single undo reaches back to the scale typed
    // before them and turns x from 2 to 1.
    s.editor->Undo();
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->state().Entries[0].Scale, Vector3(1, 1, 1));
    EXPECT_EQ(field("Scale x")->text(), "1");
    // A value handed over as a float skips the text parser, so the setter has to turn NaN down by
    // itself.
    EXPECT_FALSE(s.editor->SetSelected(Property::Rotation, 0, std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(InspectorTest, SeveralSelectedMoveTogetherAndTakeOneColourAndTurn) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    s.editor->PlaceAt("templates/levels/Coin.json", Vector3(-2, 0, 10));
    s.editor->PlaceAt("templates/levels/Coin.json", Vector3(2, 0, 14));
    s.editor->SelectAll();
    s.tw.RunFrames(1);
    ASSERT_EQ(s.editor->selected(), 1);
    // Position is relative for the rest of the selection: the primary, entry 1, goes from 14 to
    // 20, and the same 6 takes entry 0 from 10 to 16.
    ASSERT_TRUE(s.editor->SetSelected(Property::Position, 2, 20));
    EXPECT_EQ(s.editor->state().Entries[0].Position.z, 16.0f) << "moved by as much as the primary";
    EXPECT_EQ(s.editor->state().Entries[1].Position.z, 20.0f);
    // Rotation is absolute instead: both objects end at 45, whatever they had before.
    ASSERT_TRUE(s.editor->SetSelected(Property::Rotation, 1, 45));
    EXPECT_EQ(s.editor->state().Entries[0].EulerAngles.y, 45.0f);
    EXPECT_EQ(s.editor->state().Entries[1].EulerAngles.y, 45.0f);
    // The third swatch, pressed: both take it, one step.
    size_t steps = s.editor->commands().undoCount();
    engine::GameObject* swatch = engine::GameObject::Find("Editor Panel/Inspector/Colour 3");
    ASSERT_TRUE(swatch);
    // Invoke calls the button's handler directly, with no pointer input involved.
    swatch->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(s.editor->commands().undoCount(), steps + 1);
    for (const auto& e : s.editor->state().Entries)
        EXPECT_EQ(e.BaseColor, engine::Color::Hex(0x3cb35a));
    s.tw.RunFrames(1);
    EXPECT_EQ(s.editor->view().SpawnableOf(0)->BaseColor(), engine::Color::Hex(0x3cb35a));
}

TEST_F(InspectorTest, ShowsTheTemplatesOwnValueWhereItHasOne) {
    EditorSession s(dataDir, "Fresh");
    ASSERT_TRUE(s.opened);
    // The coin has no value of its own. Its widget must still be found below, so it stays active
    // and shows an empty text.
    const std::pair<const char*, const char*> cases[] = {{"templates/levels/SpeedGate.json", "Speed +3"},
                                                         {"templates/levels/SizeGate.json", "Size +0.5"},
                                                         {"templates/levels/Coin.json", ""}};
    for (auto [path, value] : cases) {
        // Drop leaves the new object selected, which is why the value read next belongs to this
        // template and not to the one before.
        s.editor->Drop(path);
        s.tw.RunFrames(1);
        EXPECT_EQ(s.editor->TemplateValue(), value) << path;
        engine::GameObject* shown = engine::GameObject::Find("Editor Panel/Inspector/Value");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), value) << path;
    }
    s.editor->Select(-1);
    s.tw.RunFrames(1);
    // Find sees active objects only.
    EXPECT_EQ(engine::GameObject::Find("Editor Panel/Inspector"), nullptr) << "nothing selected, no card";
}

} // namespace
