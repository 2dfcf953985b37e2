// Counts and sizes in scene files are refused outside their limits, with the file, the JSON path
// and the limits named, before anything is built from them.
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes a small scene with one bad value, tries to load it, and expects both an invalid scene and
// an error giving the path and the limits. Each row reuses the file name Bad.json.
TEST(ContentLimits, CountsAndSizesOutsideTheirLimitsRefuseTheScene) {
    app::RegisterAllTypes();
    testing_support::TestWorld tw;
    std::string root = testing_support::MakeTempDir("boomrush-limits");
    std::filesystem::create_directories(root + "/scenes");
    // Makes the scene name Bad resolve to scenes/Bad.json inside the temporary directory.
    engine::AssetRegistry::Current()->SetContentRoot(root);
    struct Case {
        const char* component;
        const char* field;
        // Kept as text and pasted unquoted into the JSON, so 1e30 or -2147483648 reaches the
        // loader exactly as written here.
        const char* value;
        const char* limits;
    } cases[] = {
        {"Destructible", "life", "-2147483648", "1 to 1000000"},
        {"Destructible", "life", "0", "1 to 1000000"},
        {"Ball", "damage", "-5", "0 to 1000000"},
        {"ParticleSystem", "maxParticles", "2000000000", "0 to 10000"},
        {"ParticleSystem", "rateOverTime", "1e30", "0 to 10000"},
        {"Text", "fontSize", "0", "1 to 1000"},
        {"InputField", "characterLimit", "-1", "0 to 4096"},
        {"Projection", "_maxPhysicsFrameIterations", "2147483647", "1 to 1000"},
        {"GameManager", "maxEnemiesPerRow", "0", "1 to 100"},
        {"GameManager", "xMaxValue", "-2147483648", "0 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.field);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the load. The first row writes a component of {"type": "Destructible",
        // "life": -2147483648}.
        std::ofstream(root + "/scenes/Bad.json") << R"({"objects": [{"name": "A", "components": [{"type": ")"
                                                 << c.component << R"(", ")" << c.field << "\": " << c.value << "}]}]}";
        // Without this, an error left by an earlier row could satisfy the search below.
        engine::Log::Clear();
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Bad").IsValid());
        // Stops before the value, so the check does not depend on how a number such as 1e30 is
        // printed.
        std::string expected = std::string("scenes/Bad.json: objects[0].components[0].") + c.field + ": number ";
        bool found = false;
        for (const std::string& e : engine::Log::Errors())
            found = found || (e.find(expected) != std::string::npos && e.find(c.limits) != std::string::npos);
        EXPECT_TRUE(found) << (engine::Log::Errors().empty() ? "no error" : engine::Log::Errors()[0]);
    }
    // A particle burst is a record inside a list: its path says which one.
    std::ofstream(root + "/scenes/Bad.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "bursts": [{"count": 5}, {"count": 99999}]}]}]})";
    engine::Log::Clear();
    // Indices count from 0: the first burst's 5 is within the limits and the second's 99999 is
    // not, so the path must say bursts[1].
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Bad").IsValid());
    // Stops the test here if nothing was logged, since the next check reads the first error.
    ASSERT_FALSE(engine::Log::Errors().empty());
    EXPECT_NE(
        engine::Log::Errors()[0].find("components[0].bursts[1].count: number 99999 is outside the limits 0 to 10000"),
        std::string::npos)
        << engine::Log::Errors()[0];
    std::filesystem::remove_all(root);
}

} // namespace
