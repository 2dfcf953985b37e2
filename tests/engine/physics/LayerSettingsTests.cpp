#include "engine/data/AssetRegistry.h"
#include "engine/physics/LayerCollisionSettings.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace physics_test {
namespace {

namespace fs = std::filesystem;

/// A content folder of its own, holding only the layer settings file (or nothing).
struct ContentFolder {
    fs::path root;
    explicit ContentFolder(const char* settings) {
        root = fs::temp_directory_path() / ("boomrush-layers-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "physics");
        if (settings) std::ofstream(root / "physics" / "LayerCollisions.json") << settings;
    }
    ~ContentFolder() { fs::remove_all(root); }
};

struct SettingsCase {
    const char* name;
    const char* file;
    bool ignored33;
    size_t errors;
};

struct LayerSettings : PhysicsTest, ::testing::WithParamInterface<SettingsCase> {};

// The world's physics starts from its content's layer matrix: pick-ups on one layer that ignores itself
// do not pair with one another, yet still with the runner on another layer.
TEST_P(LayerSettings, PhysicsStartsFromTheContentsMatrix) {
    const SettingsCase& c = GetParam();
    RegisterPhysicsTypes();
    ContentFolder content(c.file);
    tw.world.AddSystem<AssetRegistry>(content.root.string());
    GameObject* coinA = MakeBox("CoinA", {0, 0, 0}, Kind::Kinematic, true);
    GameObject* coinB = MakeBox("CoinB", {0, 0, 0}, Kind::Kinematic, true);
    GameObject* runner = MakeBox("Runner", {0.5f, 0, 0}, Kind::Kinematic, true);
    coinA->SetLayer(3);
    coinB->SetLayer(3);
    Step(2);
    EXPECT_EQ(physics().GetIgnoreLayerCollision(3, 3), c.ignored33);
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(3, 0));
    EXPECT_EQ(Log::Errors().size(), c.errors);
    if (c.errors > 0) {
        EXPECT_NE(Log::Errors()[0].find("LayerCollisions.json"), std::string::npos) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find("ignore[1]"), std::string::npos) << Log::Errors()[0];
    }
    std::vector<std::string> heardByA =
        c.ignored33 ? std::vector<std::string>{"Runner"} : std::vector<std::string>{"CoinB", "Runner"};
    std::vector<std::string> a = Rec(coinA).triggers;
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, heardByA);
    std::vector<std::string> r = Rec(runner).triggers;
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r, (std::vector<std::string>{"CoinA", "CoinB"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LayerSettings,
    ::testing::Values(
        SettingsCase{"Declared", R"({"type": "LayerCollisionSettings", "ignore": [{"a": 3, "b": 3}]})", true, 0},
        // A content folder without settings (a test's own) keeps every pair, silently.
        SettingsCase{"Absent", nullptr, false, 0},
        // A layer out of range refuses the whole file, with a line naming it; every pair still collides.
        SettingsCase{"OutOfRange",
                     R"({"type": "LayerCollisionSettings", "ignore": [{"a": 3, "b": 3}, {"a": 3, "b": 40}]})", false,
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

// A stack of triggers on one spot, as repeated placing leaves level objects, reports every pair once on
// each side, and nothing more while they stay.
TEST_F(PhysicsTest, StackOnOneSpotEntersEachPairOnceOnBothSides) {
    constexpr int k_Stack = 40;
    std::vector<GameObject*> stack;
    for (int i = 0; i < k_Stack; ++i)
        stack.push_back(MakeBox("Item" + std::to_string(i), {0, 0, 0}, Kind::Kinematic, true));
    Step(3);
    for (int i = 0; i < k_Stack; ++i) {
        std::vector<std::string> heard = Rec(stack[static_cast<size_t>(i)]).triggers;
        std::sort(heard.begin(), heard.end());
        std::vector<std::string> others;
        for (int j = 0; j < k_Stack; ++j)
            if (j != i) others.push_back("Item" + std::to_string(j));
        std::sort(others.begin(), others.end());
        ASSERT_EQ(heard, others) << "Item" << i;
    }
}

} // namespace
} // namespace physics_test
