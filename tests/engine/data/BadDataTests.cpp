/*
 * Feeds broken scenes, templates and assets to the loader and checks both the error lines and that
 * nothing of the refused data stays. Most scene faults are rows of one table, run by a
 * parameterised test that first loads a good scene and then tries the bad one beside it. The
 * remaining tests work on the fixture directly and cover file size, asset files, path rules,
 * multiplying templates, nesting in assets and repeated references. Log is cleared before a load
 * where lines from earlier loads could be mistaken for new ones.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/data/Instantiate.h"

using namespace datatest;

namespace {

// Builds a chain of objects, each the single child of the one before. Nested(2) is {"name": "n",
// "children": [{"name": "n"}]}: one loop opens the levels below the first and the other closes
// them. The table asks for 65, one more than the limit of 64.
std::string Nested(int depth) {
    std::string s = "{\"name\": \"n\"";
    for (int i = 1; i < depth; ++i)
        s += ", \"children\": [{\"name\": \"n\"";
    for (int i = 1; i < depth; ++i)
        s += "}]";
    return s + "}";
}

// One fault and the error it must cause. The label also becomes the test's name, so two labels
// must still differ once their punctuation and spaces are replaced by underscores.
struct BadCase {
    const char* label;
    std::string file;    // whole scene file text
    const char* message; // part of the expected error line, after "scenes/Bad.json: "
};

// Builds the whole table anew on each call. Tests know a row by its index, so the order must be
// the same each time; rows can be added freely because the suite takes its size from here.
std::vector<BadCase> BadCases() {
    // Wraps the text as the scene's object list. It may hold several objects separated by commas,
    // as the ambiguous reference row does with its two objects named B.
    auto objects = [](const std::string& o) { return "{\"objects\": [" + o + "]}"; };
    // Used for the list row: one "0" followed by 10000 times ",0" makes 10001 elements, one over
    // the limit.
    auto repeat = [](const std::string& part, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += part;
        return s;
    };
    // Several rows sit just past a limit, such as layer 32, 65 slots and 201 brackets, so a limit
    // that moves up by one is noticed. Numbers in the messages are written from the parsed value:
    // 1e39 in the file is reported as 1e+39. Each row should hold a single fault, or another error
    // could be the one that refuses the scene.
    return {
        {"invalid JSON", "{\"objects\": [", "invalid JSON"},
        {"not a scene", "[1, 2]", "a scene file holds an object"},
        {"unknown scene key", "{\"objects\": [], \"extra\": 1}", "extra: unknown scene key 'extra'"},
        {"unknown component", objects(R"({"name": "A", "components": [{"type": "Nope"}]})"),
         "objects[0].components[0].type: unknown component type 'Nope'"},
        {"unknown field", objects(R"({"name": "A", "components": [{"type": "Probe", "m_Sped": 1}]})"),
         "objects[0].components[0].m_Sped: unknown field 'm_Sped'"},
        {"unknown field in a record", objects(R"({"components": [{"type": "Probe", "m_Inner": {"c": 1}}]})"),
         "m_Inner.c: unknown field 'c'"},
        {"unknown object key", objects(R"({"name": "A", "colour": 1})"), "objects[0].colour: unknown object key"},
        {"wrong type", objects(R"({"components": [{"type": "Probe", "m_Speed": "fast"}]})"),
         "m_Speed: expected a number, got a string"},
        {"wrong type bool", objects(R"({"components": [{"type": "Probe", "m_Flag": 1}]})"),
         "m_Flag: expected true or false"},
        {"wrong vector size", objects(R"({"components": [{"type": "Probe", "m_Offset": [1, 2]}]})"),
         "m_Offset: expected a list of 3 numbers"},
        {"wrong enum name", objects(R"({"components": [{"type": "Probe", "m_Mode": "Slow"}]})"),
         "m_Mode: expected one of Normal, Fast"},
        {"bad colour", objects(R"({"components": [{"type": "Probe", "m_Tint": "#12"}]})"), "m_Tint: colour '#12'"},
        {"fraction for an int", objects(R"({"components": [{"type": "Probe", "m_Count": 1.5}]})"),
         "m_Count: expected a whole number, got 1.5"},
        {"int out of range", objects(R"({"components": [{"type": "Probe", "m_Count": 3000000000}]})"),
         "m_Count: number 3000000000 is out of range for an int"},
        {"float out of range", objects(R"({"components": [{"type": "Probe", "m_Speed": 1e39}]})"),
         "m_Speed: number 1e+39 is out of range for a float"},
        {"count below its limits", objects(R"({"components": [{"type": "Probe", "m_Slots": -2147483648}]})"),
         "m_Slots: number -2147483648 is outside the limits 1 to 64"},
        {"count above its limits", objects(R"({"components": [{"type": "Probe", "m_Slots": 65}]})"),
         "m_Slots: number 65 is outside the limits 1 to 64"},
        {"share above its limits", objects(R"({"components": [{"type": "Probe", "m_Share": 1.5}]})"),
         "m_Share: number 1.5 is outside the limits 0 to 1"},
        {"list over the limit",
         objects(R"({"components": [{"type": "Probe", "m_List": [0)" + repeat(",0", 10000) + "]}]}"),
         "m_List: list of 10001 elements is over the limit of 10000"},
        {"text over the limit",
         objects(R"({"components": [{"type": "Probe", "m_Label": ")" + std::string(5000, 'x') + R"("}]})"),
         "m_Label: string of 5000 bytes is over the limit of 4096"},
        {"layer out of range", objects(R"({"name": "A", "layer": 32})"), "objects[0].layer: layer 32 is out of range"},
        {"dangling reference", objects(R"({"name": "A", "components": [{"type": "Probe", "m_Target": "A/Nope"}]})"),
         "m_Target: dangling reference 'A/Nope': no object 'Nope'"},
        {"ambiguous reference",
         objects(R"({"name": "A", "components": [{"type": "Probe", "m_Target": "B"}]}, {"name": "B"}, {"name": "B"})"),
         "m_Target: ambiguous reference 'B'"},
        {"reference of the wrong type", objects(R"({"name": "A", "components": [{"type": "Probe", "m_Other": "A/C"}],
                                                  "children": [{"name": "C"}]})"),
         "m_Other: reference 'A/C' has no Probe"},
        {"missing component in reference",
         objects(R"({"name": "A", "components": [{"type": "Probe", "m_Any": {"path": "A", "component": "Clicker"}}]})"),
         "it has no component 'Clicker'"},
        {"unbound method", objects(R"({"name": "A", "components": [{"type": "Probe",
                                     "onClick": [{"target": "A", "component": "Probe", "method": "Fly"}]}]})"),
         "onClick[0].method: 'A' (Probe) has no bindable method 'Fly'"},
        {"missing asset", objects(R"({"components": [{"type": "Probe", "m_Event": "events/None.json"}]})"),
         "objects[0].components[0].m_Event: events/None.json: no such file"},
        {"asset path leaving content", objects(R"({"components": [{"type": "Probe", "m_Event": "../secret.json"}]})"),
         "objects[0].components[0].m_Event: asset path '../secret.json' is refused: it contains .."},
        {"asset of the wrong type", objects(R"({"components": [{"type": "Probe", "m_Prefab": "events/Ev.json"}]})"),
         "m_Prefab: asset 'events/Ev.json' is not of the field's type"},
        {"template cycle", objects(R"({"template": "templates/LoopA.json"})"), "template cycle"},
        {"missing template", objects(R"({"template": "templates/None.json"})"),
         "objects[0].template: templates/None.json: no such file"},
        {"folder as a template", objects(R"({"template": "templates"})"),
         "objects[0].template: templates: a folder, not a file"},
        {"template of the wrong type", objects(R"({"template": "events/Ev.json"})"),
         "objects[0].template: events/Ev.json: the asset is not of the requested type"},
        {"objects nested deeper than 64", objects(Nested(65)), "objects nested deeper than 64 levels"},
        {"JSON nested deeper than 200", std::string(201, '[') + std::string(201, ']'), "JSON nested deeper than 200"},
        {"transform as a component", objects(R"({"components": [{"type": "Transform"}]})"),
         "Transform is set with the object's"},
        {"override of a missing child", objects(R"({"template": "templates/Plain.json", "overrides": {"Nope": {}}})"),
         "overrides.Nope: no object 'Nope'"},
        {"override of a missing component",
         objects(R"({"template": "templates/Plain.json", "overrides": {"": {"components": {"Clicker": {}}}}})"),
         "has no component 'Clicker'"},
        {"error inside a template", objects(R"({"template": "templates/Broken.json"})"),
         "objects[0].template: templates/Broken.json: components[0].m_Count: expected a whole number"},
        {"missing asset inside a template", objects(R"({"template": "templates/Outer.json"})"),
         "objects[0].template: templates/Outer.json: children[0].template: templates/Inner.json: "
         "components[0].m_Event: events/Gone.json: no such file"},
    };
}

// Adds to DataFixture the files the table's rows refer to and a loaded scene that has to outlive
// the refusal. The parameter is an index into BadCases.
class BadData : public DataFixture, public ::testing::WithParamInterface<size_t> {
  protected:
    void SetUp() override {
        // This override replaces the base version, and GoogleTest calls just the most derived one,
        // so the base set-up has to be called by hand.
        DataFixture::SetUp();
        // A valid asset, used by rows that put it where a prefab or a template belongs. Their
        // error must come from its type and not from its content.
        Write("events/Ev.json", R"({"type": "TestEvent"})");
        // LoopA and LoopB hold each other as children, so loading either would never end without a
        // cycle check.
        Write("templates/LoopA.json", R"({"name": "A", "children": [{"template": "templates/LoopB.json"}]})");
        Write("templates/LoopB.json", R"({"name": "B", "children": [{"template": "templates/LoopA.json"}]})");
        Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "Probe"}]})");
        Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Probe", "m_Count": "x"}]})");
        // Outer holds Inner, which names an event file that is not written. The expected error
        // lists each step on the way: scene, Outer, Inner, then the field.
        Write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "templates/Inner.json"}]})");
        Write("templates/Inner.json",
              R"({"name": "Inner", "components": [{"type": "Probe", "m_Event": "events/Gone.json"}]})");
        // If this load fails, the ASSERT stops GoogleTest from running the test body, so no row is
        // judged without the scene it checks against.
        ASSERT_TRUE(LoadObjects("Good", R"([{"name": "Survivor"}])").IsValid());
    }
};

} // namespace

TEST_P(BadData, IsReportedWithFileAndPathAndRefused) {
    // Copied because the vector is a temporary that is gone after this statement; a reference to
    // its element would dangle.
    const BadCase c = BadCases()[GetParam()];
    SCOPED_TRACE(c.label);
    Write("scenes/Bad.json", c.file);
    // Drops lines logged during set-up, so a match below can come from this load alone.
    Log::Clear();
    EXPECT_FALSE(SceneManager::LoadSceneNow("Bad").IsValid());
    // Some messages start right after the file name, such as "objects[0].layer: ...". Others, such
    // as "m_Speed: ...", come after a longer path, so the message is also looked for on its own.
    // The next check then makes sure the file is named.
    EXPECT_TRUE(ErrorContains(std::string("scenes/Bad.json: ") + c.message) || ErrorContains(c.message)) << AllErrors();
    EXPECT_TRUE(ErrorContains("scenes/Bad.json")) << AllErrors();
    // The refused scene left nothing behind and the loaded one is untouched.
    EXPECT_FALSE(SceneManager::GetSceneByName("Bad").IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
    EXPECT_NE(Find("Survivor"), nullptr);
    // The good scene has no Probe, so one found here would be a piece of the refused scene left in
    // the world.
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);
    // A frame has to run after the refusal too, which would bring out leftovers that the searches
    // above do not see.
    world.RunFrame(0.02f);
}

// The lambda turns a label into a test name. GoogleTest accepts letters, digits and underscores
// there, so "invalid JSON" becomes "invalid_JSON". The cast matters because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(EveryClass, BadData, ::testing::Range<size_t>(0, BadCases().size()), [](const auto& info) {
    std::string n = BadCases()[info.param].label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(DataFixture, AFileOverSixteenMebibytesIsRefusedUnread) {
    // Valid JSON apart from its length: 16777216 spaces and 15 other characters make 16777231
    // bytes, so the size is the one reason to refuse it.
    std::string big = "{\"objects\": [" + std::string(16 * 1024 * 1024, ' ') + "]}";
    Write("scenes/Big.json", big);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Big").IsValid());
    EXPECT_TRUE(
        ErrorContains("scenes/Big.json: file of " + std::to_string(big.size()) + " bytes is over the 16 MiB limit"))
        << AllErrors();
}

// Loads asset files straight through the registry, with no scene around them. The error must then
// start at the asset's own path; in row D it goes on through the field to the missing file it
// names.
TEST_F(DataFixture, BadAssetFilesAreRefused) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"events/A.json", R"({"type": "Nope"})", "events/A.json: type: unknown asset type 'Nope'"},
        {"events/B.json", R"({"type": "TestEvent", "Cont": 1})", "events/B.json: Cont: unknown field 'Cont'"},
        {"events/C.json", R"({"type": "TestEvent", "Count": "one"})", "events/C.json: Count: expected a whole number"},
        {"events/D.json", R"({"type": "TestEvent", "Prefab": "templates/None.json"})",
         "events/D.json: Prefab: templates/None.json: no such file"},
        {"events/E.json", "{\"type\": ", "events/E.json: invalid JSON"},
        {"templates/F.json", R"({"name": "F", "components": [{"type": "Nope"}]})",
         "templates/F.json: components[0].type"},
    };
    for (auto& c : cases) {
        Write(c.file, c.text);
        Log::Clear();
        EXPECT_EQ(AssetRegistry::Current()->Load(c.file), nullptr) << c.file;
        EXPECT_TRUE(ErrorContains(c.message)) << c.file << "\n" << AllErrors();
        // A refused file must not count as loaded, or a later reference could take it for a usable
        // asset.
        EXPECT_FALSE(AssetRegistry::Current()->IsLoaded(c.file));
    }
}

TEST_F(DataFixture, AssetPathsCannotLeaveTheContentFolder) {
    // Covers absolute paths, climbing out at the start or from inside a folder, backslashes,
    // doubled slashes and a leading "./".
    const char* refused[] = {"",          "/etc/passwd", "../x.json", "events/../../x.json",
                             "a\\b.json", "a//b.json",   "./a.json"};
    for (const char* p : refused) {
        std::string key, error;
        EXPECT_FALSE(AssetRegistry::NormalizePath(p, key, error)) << p;
        EXPECT_NE(error.find("is refused"), std::string::npos) << p;
    }
    std::string key, error;
    // A leading "content/" is dropped, so both spellings of a path lead to the same key.
    ASSERT_TRUE(AssetRegistry::NormalizePath("content/events/Won.json", key, error));
    EXPECT_EQ(key, "events/Won.json");
}

TEST_F(DataFixture, TemplatesThatMultiplyStopAtTheObjectLimit) {
    // Each level holds 40 copies of the next: 40^4 objects if nothing stopped it.
    for (int level = 0; level < 4; ++level) {
        // Levels 0 to 2 hold 40 references to the next file and level 3 holds 40 plain leaves. The
        // chain is five objects deep, far below the nesting limit, so the object count has to stop
        // it. The L3 copies alone would number 40 * 40 * 40 = 64000, already past 20000.
        std::string children;
        for (int i = 0; i < 40; ++i)
            children += std::string(i ? "," : "") +
                        (level == 3 ? "{\"name\": \"Leaf\"}"
                                    : "{\"template\": \"templates/L" + std::to_string(level + 1) + ".json\"}");
        Write("templates/L" + std::to_string(level) + ".json",
              "{\"name\": \"L" + std::to_string(level) + "\", \"children\": [" + children + "]}");
    }
    Write("scenes/Boom.json", R"({"objects": [{"template": "templates/L0.json"}]})");
    EXPECT_FALSE(SceneManager::LoadSceneNow("Boom").IsValid());
    EXPECT_TRUE(ErrorContains("more than 20000 objects")) << AllErrors();
    // Loading stops part of the way through, so this makes sure that objects built up to then are
    // gone as well.
    EXPECT_EQ(world.FindObjectOfType<Transform>(true), nullptr);
}

TEST_F(DataFixture, DeeplyNestedDataAssetsAreRefused) {
    // 70 lists inside the outer object exceed the 64 levels allowed in a data asset, though they
    // would stay below the 200 that a scene file may use.
    Write("events/Deep.json",
          "{\"type\": \"TestEvent\", \"Label\": " + std::string(70, '[') + std::string(70, ']') + "}");
    EXPECT_EQ(AssetRegistry::Current()->Load("events/Deep.json"), nullptr);
    EXPECT_TRUE(ErrorContains("events/Deep.json: JSON nested deeper than 64 levels")) << AllErrors();
}

TEST_F(DataFixture, AMissingAssetIsOneLineNamingEachReferrer) {
    Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "Probe", "m_Event": "events/None.json"}]},
                                             {"components": [{"type": "Probe", "m_Event": "events/None.json"}]}]})");
    // The check below compares the whole log, including order and count, so a line from before
    // this load would fail it.
    Log::Clear();
    EXPECT_FALSE(SceneManager::LoadSceneNow("Bad").IsValid());
    // The first reference reads the file; the second is told it was refused; the fields add nothing.
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{
                  "scenes/Bad.json: objects[0].components[0].m_Event: events/None.json: no such file",
                  "scenes/Bad.json: objects[1].components[0].m_Event: events/None.json: refused earlier (see above)",
                  "Scene 'Bad' was refused; the loaded scenes stay as they were"}));
}
