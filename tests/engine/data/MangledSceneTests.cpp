/*
 * Damages valid scene text at random, then takes it through the same steps as a real load: parse,
 * build and, on failure, rollback. Each round must end in one of two states, a built scene with a
 * clean error log or an empty scene with a logged reason. A separate test checks how the content
 * folder is chosen, first from the environment and then from the build tree.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/data/SceneBuilder.h"

#include <filesystem>
#include <random>

using namespace datatest;

// A bounded randomized mutation run of the scene loader on valid files, under the sanitizers of
// the test build; fuzz/run does the long coverage-guided runs.
TEST_F(DataFixture, MangledScenesAreRefusedOrLoadedNeverCrash) {
    // The second seed instantiates this template, so it has to be on disk before the first round.
    Write("templates/T.json",
          R"({"name": "T", "components": [{"type": "Probe", "m_Target": "T/C"}], "children": [{"name": "C"}]})");
    const std::string seeds[] = {
        R"({"objects": [{"name": "A", "tag": "Player", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
            "components": [{"type": "Probe", "m_Target": "B", "m_Other": {"path": "A", "component": "Probe"}, "m_List": [1, 2],
            "m_Inners": [{"a": 1}], "m_Mode": "Fast", "m_Tint": "#ff0000",
            "onClick": [{"target": "B", "component": "Clicker", "method": "Add", "argument": 1.5}]}],
            "children": [{"name": "D", "active": false}]}, {"name": "B", "components": [{"type": "Clicker"}]}]})",
        R"({"objects": [{"template": "templates/T.json", "name": "I", "children": [{"name": "E"}],
            "overrides": {"C": {"active": false}, "": {"components": {"Probe": {"m_Count": 2, "m_Target": "I/E"}}}}}]})",
    };
    const char alphabet[] = "{}[]\",:0123456789.eE-+/ #abnrtulfsACIT";
    // A fixed seed gives the same edits on every run, so a failing text can be reproduced.
    std::mt19937 rng(99);
    int loaded = 0, refused = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string text = seeds[i % 2];
        int edits = 1 + static_cast<int>(rng() % 3);
        // Erasing can use up the text, and the remainder by text.size() below is undefined for
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                // sizeof counts the closing NUL of the literal; taking one off keeps it out of the
                // draw.
                text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                break;
            case 1:
                // erase stops at the end of the text, so a count of 4 on the last character
                // removes just that one.
                text.erase(at, 1 + rng() % 4);
                break;
            default:
                text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                break;
            }
        }
        Log::Clear();
        Scene& scene = world.CreateScene("Mangled");
        DataReport report("scenes/Mangled.json");
        auto json = JsonFile::Parse(text, report);
        // Stays false when parsing gives nothing, so a parse failure is held to the same rule as a
        // failed build.
        bool ok = false;
        if (json) {
            // Declared before the builder and so destroyed after it: a Rollback runs while the
            // batch is still open, and the batch is closed before the checks.
            World::AwakeBatch batch(world);
            SceneBuilder builder(world, scene);
            ok = builder.BuildScene(*json, report);
            if (!ok) builder.Rollback();
        }
        // A refusal always says why; an acceptance leaves no error behind.
        EXPECT_EQ(ok, Log::Errors().empty()) << text;
        if (!ok) {
            EXPECT_TRUE(scene.AllObjects().empty()) << text;
        }
        (ok ? loaded : refused) += 1;
        world.UnloadSceneNow(scene);
    }
    // Without these two checks the run could pass while taking only one of the two paths.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST(ContentRoot, TheEnvironmentOverridesTheBuiltInFolder) {
    const char* old = std::getenv("BOOMRUSH_CONTENT");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string keep = old ? old : "";
    setenv("BOOMRUSH_CONTENT", "/tmp/elsewhere", 1);
    EXPECT_EQ(AssetRegistry::DefaultContentRoot(), "/tmp/elsewhere");
    {
        World w;
        EXPECT_EQ(AssetRegistry::Current()->contentRoot(), "/tmp/elsewhere");
    }
    unsetenv("BOOMRUSH_CONTENT");
    // Without it: the build tree's staged folder, found next to this test program's folder.
    EXPECT_EQ(std::filesystem::weakly_canonical(AssetRegistry::DefaultContentRoot()),
              std::filesystem::weakly_canonical(BOOMRUSH_STAGED_CONTENT));
    EXPECT_TRUE(std::filesystem::exists(AssetRegistry::DefaultContentRoot() + "/fonts/default.ttf"));
    // Put back only if it was set before; otherwise the unsetenv above has already restored the
    // first state.
    if (old) setenv("BOOMRUSH_CONTENT", keep.c_str(), 1);
}
