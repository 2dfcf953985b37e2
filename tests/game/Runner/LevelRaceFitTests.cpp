/*
 * Checks that the race values a level definition carries take over from the race manager's own for
 * that level only, and that values left out or out of range leave the manager's in force. The
 * loading tests write a definition as JSON, read it back through the asset registry and pass it to
 * the manager's LoadLevel. They then compare the manager's fields, the opponents and the scene's
 * root objects with numbers worked out by hand. The last test needs no race and checks only the
 * copy between two definitions.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/data/AssetRegistry.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelRaceFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

// The registry loads from a path, so the text takes a detour through a temporary file. The process
// id keeps test processes running side by side apart, and the counter keeps calls within one
// process apart.
std::shared_ptr<LevelDefinition> LevelFromJson(const std::string& json) {
    static int n = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("boomrush_fit_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load below reads it.
    std::ofstream(path) << json;
    auto def = engine::AssetRegistry::Current()->LoadFromFile<LevelDefinition>(path.string());
    std::filesystem::remove(path);
    return def;
}

/// The opponents' starts, in id order.
std::vector<engine::Vector3> Starts(RaceScene& race) {
    std::vector<engine::Vector3> out;
    for (auto& e : race.gm->listEnemies)
        out.push_back(e->transform().position());
    return out;
}

// A level's values lay out its field and hazards; the next level that gives none races on the manager's own.
TEST_F(RaceTest, ALevelsRaceFitLaysOutItsFieldAndALevelWithoutOneGetsTheManagersOwnBack) {
    RaceScene race;
    race.withTerrain = false;
    race.BuildRace(true);
    race.tw.RunFrames(2);
    // One runner to a row, rows 3 apart: every start is known. Lanes within 1, crates and barrels at x 2.
    auto fitted = LevelFromJson(R"({"type": "LevelDefinition", "LevelLength": 200, "LevelWidth": 3,
        "RaceFit": {"maxEnemiesPerRow": 1, "zValueBetweenRows": 3, "maxRowSpaceBetweenGroups": 1, "xMaxValue": 1,
                    "posXCrate": [2], "vallasNumber": 0, "xRangeMovement": 0.5}})");
    ASSERT_TRUE(fitted);
    race.gm->LoadLevel(fitted);
    std::vector<engine::Vector3> starts = Starts(race);
    ASSERT_EQ(starts.size(), 29u);
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // The first row stands at z 10 and each opponent has a row to itself, so the last, i = 28,
        // starts at 10 + 3 * 28 = 94.
        EXPECT_FLOAT_EQ(starts[i].z, 10.0f + 3.0f * static_cast<float>(i));
        EXPECT_LE(std::fabs(starts[i].x), 1.0f);
        EXPECT_FLOAT_EQ(race.gm->listEnemies[i]->xRangeMovement, 0.5f);
    }
    EXPECT_EQ(race.Count("Valla"), 0);
    ASSERT_EQ(race.Count("Crate"), 1);
    int barrels = 0;
    for (engine::GameObject* go : race.tw.world.activeScene()->GetRootGameObjects()) {
        // An object waiting for destruction can still be among the roots, and must not be counted
        // or measured as part of this layout.
        if (go->destroyPending()) continue;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that also accepts names with something added.
        if (go->name().rfind("Crate", 0) == 0 || go->name().rfind("ExplosiveSystem", 0) == 0) {
            EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f) << go->name();
        }
        barrels += go->name().rfind("ExplosiveSystem", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(barrels, 0);

    // Opponents keep drifting within the level's lanes.
    race.tw.RunFrames(600, 1.0f / 60.0f);
    // An opponent that started at x 0.8 and moved 0.5 further out would be at 1.3 and fail here.
    for (auto& e : race.gm->listEnemies)
        EXPECT_LE(std::fabs(e->transform().position().x), 1.0f);

    // The same manager still holds the first level's values, so the checks below fail for any
    // value that is not put back.
    race.gm->LoadLevel(LevelFromJson(R"({"type": "LevelDefinition", "LevelLength": 200, "LevelWidth": 10})"));
    EXPECT_EQ(race.gm->maxEnemiesPerRow, 3);
    EXPECT_EQ(race.gm->maxRowSpaceBetweenGroups, 2);
    EXPECT_EQ(race.gm->zValueBetweenRows, 5);
    EXPECT_EQ(race.gm->xMaxValue, 4);
    EXPECT_EQ(race.gm->posXCrate, (std::vector<int>{-3, 0, 3}));
    EXPECT_EQ(race.gm->vallasNumber, 3);
    EXPECT_EQ(race.Count("Valla"), 3);
    // Still 29, not 58: the first level's opponents must have left the list.
    ASSERT_EQ(race.gm->listEnemies.size(), 29u);
    for (auto& e : race.gm->listEnemies)
        EXPECT_FLOAT_EQ(e->xRangeMovement, 4.0f) << "the opponent template's own";
    // The streamed message is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

// One faulty entry for the RaceFit object, and the message expected after the level's name.
struct BadValue {
    const char* json;
    const char* error;
};

// A value the race manager could not use is named on the error log, and the manager's own holds.
TEST_F(RaceTest, ARaceFitValueOutOfRangeIsReportedAndTheManagersOwnHolds) {
    // The whole numbers lie one step past a limit: 0 where the range starts at 1, 101 or 1001
    // where it ends at 100 or 1000.
    const BadValue cases[] = {
        {R"("maxEnemiesPerRow": 0)", "RaceFit.maxEnemiesPerRow 0 is outside 1..100; the race keeps 3"},
        {R"("maxRowSpaceBetweenGroups": 0)", "RaceFit.maxRowSpaceBetweenGroups 0 is outside 1..100; the race keeps 2"},
        {R"("zValueBetweenRows": 1001)", "RaceFit.zValueBetweenRows 1001 is outside 0..1000; the race keeps 5"},
        {R"("xMaxValue": 1001)", "RaceFit.xMaxValue 1001 is outside 0..1000; the race keeps 4"},
        {R"("vallasNumber": 101)", "RaceFit.vallasNumber 101 is outside 0..100; the race keeps 3"},
        {R"("xRangeMovement": 1001)",
         "RaceFit.xRangeMovement 1001.000000 is not a lane range of 0 to 1000; the opponents keep their own"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this, messages from the previous case would break the count of exactly one.
        engine::Log::Clear();
        RaceScene race;
        race.withTerrain = false;
        race.BuildRace(true);
        // The opening text leaves two objects open, the definition and its RaceFit, which is why
        // two braces follow the entry.
        auto def = LevelFromJson(std::string(R"({"type": "LevelDefinition", "LevelLength": 200, "RaceFit": {)") +
                                 c.json + "}}");
        ASSERT_TRUE(def);
        race.gm->LoadLevel(def);
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        EXPECT_EQ(engine::Log::Errors()[0], "level '" + def->name() + "': " + c.error);
        EXPECT_EQ(race.gm->maxEnemiesPerRow, 3);
        EXPECT_EQ(race.gm->maxRowSpaceBetweenGroups, 2);
        EXPECT_EQ(race.gm->zValueBetweenRows, 5);
        EXPECT_EQ(race.gm->xMaxValue, 4);
        EXPECT_EQ(race.gm->vallasNumber, 3);
        EXPECT_EQ(race.gm->listEnemiesInformation.size(), 29u);
        for (auto& e : race.gm->listEnemies)
            EXPECT_FLOAT_EQ(e->xRangeMovement, 4.0f);
    }
}

// Values go from the argument into the object the method is called on; -1 marks one that was not
// given.
TEST(LevelDefinition, SaveValuesCopiesTheRaceFit) {
    LevelDefinition a, b;
    b.RaceFit.xMaxValue = 2;
    b.RaceFit.posXCrate = {-2, 2};
    b.RaceFit.xRangeMovement = 1.5f;
    a.SaveValues(b);
    EXPECT_EQ(a.RaceFit.xMaxValue, 2);
    EXPECT_EQ(a.RaceFit.posXCrate, (std::vector<int>{-2, 2}));
    EXPECT_FLOAT_EQ(a.RaceFit.xRangeMovement, 1.5f);
    EXPECT_EQ(a.RaceFit.maxEnemiesPerRow, -1) << "left out stays left out";
}

} // namespace
