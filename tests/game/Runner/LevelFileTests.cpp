// A level file's bad fields: each is its own line naming the file and its JSON path, sizes no track
// can have are refused, and a saved level's name follows the one naming rule.
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "game/Editor/LevelStore.h"
#include "game/Runner/LevelDefinition.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using RizevOderer::Runner::LevelDefinition;

namespace {

// Gives each test a temporary content folder of its own, so that broken files can be written and
// loaded without touching the real content.
class LevelFile : public ::testing::Test {
  protected:
    void SetUp() override {
        app::RegisterAllTypes();
        m_Root = testing_support::MakeTempDir("boomrush-levelfile");
        for (const char* d : {"levels", "templates/levels", "materials", "scenes"})
            fs::create_directories(fs::path(m_Root) / d);
        // The one asset that exists, so a reference to it must produce no error among those that
        // do.
        Write("templates/levels/Coin.json", R"({"name": "Coin"})");
        engine::AssetRegistry::Current()->SetContentRoot(m_Root);
        // The errors are expected here, so they are kept off the console; the log still records
        // them for Errors().
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        // The echo setting outlives the test, so it is put back for whichever test runs next.
        engine::Log::SetEcho(true);
        fs::remove_all(m_Root);
    }
    // The path is relative to the temporary root, and its folder must be one that SetUp made. The
    // stream closes at the end of the statement, so the text is on disk before anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(fs::path(m_Root) / path) << text; }
    // Takes the raw text of one or more JSON members, without a trailing comma, and puts it after
    // the type. Returns null when the level is refused.
    std::shared_ptr<LevelDefinition> Load(const std::string& fields) {
        Write("levels/Bad.json", R"({"type": "LevelDefinition", )" + fields + "}");
        return engine::AssetRegistry::Current()->Load<LevelDefinition>("levels/Bad.json");
    }

    testing_support::TestWorld m_World;
    std::string m_Root;
};

TEST_F(LevelFile, EveryBadFieldIsItsOwnLineNamingTheFileAndItsPath) {
    EXPECT_EQ(Load(R"("LevelLength": 3e38, "LevelWidth": -1,
                      "TerrainMaterial": "materials/Gone.json", "StartPrefab": "../Start.json",
                      "Spawnables": [{"SpawnablePrefab": "templates/levels/Coin.json"},
                                     {"SpawnablePrefab": "templates/levels/Banana.json"}])"),
              nullptr);
    // The whole list is compared, so order and number count too: bad references come first, then
    // bad sizes, although the sizes stand first in the file. Spawnables[0] is the coin that exists
    // and adds no line.
    EXPECT_EQ(engine::Log::Errors(),
              (std::vector<std::string>{
                  "levels/Bad.json: TerrainMaterial: materials/Gone.json: no such file",
                  "levels/Bad.json: StartPrefab: asset path '../Start.json' is refused: it contains ..",
                  "levels/Bad.json: Spawnables[1].SpawnablePrefab: templates/levels/Banana.json: no such file",
                  "levels/Bad.json: LevelLength: a size must be a finite number from 0 to 100000 (100 km), got 3e+38",
                  "levels/Bad.json: LevelWidth: a size must be a finite number from 0 to 100000 (100 km), got -1",
              }));
}

TEST_F(LevelFile, SizesPast100KilometresAreRefusedAndAWidthOf0IsKept) {
    // The limit itself is accepted and anything above it is refused. 100000.01 still counts as
    // above when held as a float, where it becomes about 100000.008.
    struct Case {
        const char* field;
        const char* value;
        bool loads;
    } cases[] = {
        {"LevelLength", "100000", true},
        {"LevelLength", "100001", false},
        {"LevelLength", "3e38", false},
        {"LevelLengthBufferStart", "1e6", false},
        {"LevelLengthBufferEnd", "2e5", false},
        {"LevelWidth", "100000.01", false},
        {"LevelThickness", "1e30", false},
        {"LevelWidth", "0", true},
        {"LevelLength", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // Each case rewrites the same path, so a level kept from the case before must not be
        // handed back.
        engine::AssetRegistry::Current()->Clear();
        engine::Log::Clear();
        // Leaves out the opening quote, which is added in the call below: LevelWidth and 0 become
        // "LevelWidth": 0.
        std::string member = std::string(c.field).append("\": ").append(c.value);
        auto level = Load("\"" + member);
        EXPECT_EQ(level != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors()[0];
        } else {
            ASSERT_EQ(engine::Log::Errors().size(), 1u);
            // rfind from position 0 tests for a prefix. The end of the line, which repeats the
            // number, is left open because its formatting varies.
            EXPECT_EQ(engine::Log::Errors()[0].rfind(std::string("levels/Bad.json: ") + c.field +
                                                         ": a size must be a finite number from 0 to 100000 (100 km)",
                                                     0),
                      0u)
                << engine::Log::Errors()[0];
        }
    }
}

TEST_F(LevelFile, ACollidersRadiusPast1KilometreAndALengthPast100AreRefused) {
    // The limits apply to both signs, so a radius of -0.4 loads while -10000.5 does not. For a
    // vector the message gives the index of the offending number, as in size[1].
    struct Case {
        const char* component;
        const char* field;
        const char* value;
        const char* line; // after "scenes/Bad.json: objects[0].components[0]."; empty: accepted
    } cases[] = {
        {"CapsuleCollider", "radius", "3e+38", "radius: number 3e+38 is outside the limits -1000 to 1000"},
        {"CapsuleCollider", "radius", "1000.5", "radius: number 1000.5 is outside the limits -1000 to 1000"},
        {"CapsuleCollider", "radius", "1000", ""},
        {"CapsuleCollider", "radius", "-0.4", ""},
        {"CapsuleCollider", "height", "200000.5", "height: number 200000.5 is outside the limits -100000 to 100000"},
        {"SphereCollider", "radius", "-10000.5", "radius: number -10000.5 is outside the limits -1000 to 1000"},
        {"SphereCollider", "radius", "0.5", ""},
        {"BoxCollider", "size", "[8, 0.5, 100000]", ""},
        {"BoxCollider", "size", "[1, 200000.5, 1]", "size[1]: number 200000.5 is outside the limits -100000 to 100000"},
        {"BoxCollider", "size", "[1, 1, -3e+38]", "size[2]: number -3e+38 is outside the limits -100000 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field + " " + c.value);
        // The value goes in unquoted, so a number and an array such as [8, 0.5, 100000] both fit
        // the same text.
        Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "A", "components": [{"type": ")") + c.component +
                                     "\", \"" + c.field + "\": " + c.value + "}]}]}");
        engine::Log::Clear();
        bool loaded = engine::SceneManager::LoadSceneNow("Bad").IsValid();
        EXPECT_EQ(loaded, std::string(c.line).empty());
        if (!loaded) {
            ASSERT_FALSE(engine::Log::Errors().empty());
            // Only the first error is compared; further lines may follow it.
            EXPECT_EQ(engine::Log::Errors()[0], std::string("scenes/Bad.json: objects[0].components[0].") + c.line);
        }
    }
}

TEST_F(LevelFile, TheEditorsSaveRefusesANameTheRuleRefuses) {
    // The player's data folder lies outside the content, where the store may write.
    std::string data = testing_support::MakeTempDir("boomrush-levelfile-data");
    RizevOderer::Editor::LevelStore store(data, m_Root);
    // The same level is used for each attempt, so the name alone decides whether it is saved.
    LevelDefinition level;
    std::string error;
    EXPECT_FALSE(store.Save("  ", level, error));
    EXPECT_EQ(error, "not saved: '  ' cannot name a level: it is blank");
    // One byte over the limit of 128.
    const std::string longName(129, 'x');
    EXPECT_FALSE(store.Save(longName, level, error));
    std::string expected = "not saved: '";
    expected.append(longName).append("' cannot name a level: it has 129 bytes, over the 128 a level's name may have");
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(store.Save("a\nb", level, error));
    // The newline appears in the message as a backslash and an n, which keeps the error on one
    // line.
    EXPECT_EQ(error, "not saved: 'a\\nb' cannot name a level: it holds a control character");
    // The name is checked before the levels folder is created, so a refused save leaves no trace
    // on disk.
    EXPECT_FALSE(fs::exists(data + "/levels")) << "nothing was written";
    EXPECT_TRUE(store.Save("Sketch", level, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(data + "/levels/Sketch.json"));
    // TearDown removes only the content root, so this second folder is deleted here.
    fs::remove_all(data);
}

} // namespace
