/*
 * Builds levels from definitions, written as JSON files or filled in memory, and checks what comes
 * out. Definition tests cover defaults, refused sizes and reported but tolerated values; building
 * tests pass a definition to GameManager::LoadLevel and inspect the level object with its
 * LevelManager, the terrain, the start and end markers and the race field. Both managers are
 * single instances, and destroyed objects disappear with the next frame, so the remaining tests
 * watch who is the current instance before and after that frame. Many checks therefore depend on
 * exactly where RunFrames is called.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/data/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/Gate.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/Spawnable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace RizevOderer::Runner;
using engine::Vector3;
using race_tests::RaceScene;
using race_tests::RaceTest;
using testing_support::Near;
using Entry = LevelDefinition::SpawnableObject;

namespace {

/// A level file in a temporary folder, loaded as a player's own level is.
struct LevelFile {
    std::filesystem::path path;
    // The process id together with a counter gives each file its own name, so test processes
    // running at the same time, and several files in one test, do not overwrite each other.
    explicit LevelFile(const std::string& json) {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("boomrush_level_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the JSON is
        // completely written before Load opens the file.
        std::ofstream(path) << json;
    }
    ~LevelFile() { std::filesystem::remove(path); }
    // Needs a current AssetRegistry, so call it while a test world exists. The result is null when
    // the definition is refused.
    std::shared_ptr<LevelDefinition> Load() {
        return engine::AssetRegistry::Current()->LoadFromFile<LevelDefinition>(path.string());
    }
};

// Returns the logged errors that contain the text, so a test can require exactly one line about a
// given file and field and still count the others separately.
std::vector<std::string> ErrorsNaming(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& e : engine::Log::Errors())
        if (e.find(text) != std::string::npos) out.push_back(e);
    return out;
}

// The renderer sits on a child and not on the gate itself, so a base colour set on the gate can be
// checked on a material further down.
std::shared_ptr<engine::Template> GateTemplate() {
    return RaceScene::MakeTemplate("Gate", R"({"name": "Gate", "children": [
        {"name": "Post", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Box.json"},
                                        {"type": "MeshRenderer", "materials": ["materials/race/Post.json"]}]}],
        "components": [{"type": "Gate", "m_GateType": "ChangeSize", "m_Value": 0.5}]})");
}

// Sets just the template and the position; rotation, scale and colour keep the defaults of a new
// entry.
Entry At(const std::shared_ptr<engine::Template>& t, Vector3 position) {
    Entry e;
    e.SpawnablePrefab = t;
    e.Position = position;
    return e;
}

TEST_F(RaceTest, DefinitionFileDefaultsAndFields) {
    testing_support::TestWorld tw;
    LevelFile file(R"({"type": "LevelDefinition", "LevelLength": 220, "LevelWidth": 8, "GridSize": 0.5,
        "StartPrefab": "templates/test/Marker.json",
        "Spawnables": [{"SpawnablePrefab": "templates/test/Marker.json", "Position": [1, 0, 30],
                        "EulerAngles": [0, 90, 0], "BaseColor": "#ff0000"}, {}]})");
    auto def = file.Load();
    ASSERT_TRUE(def);
    EXPECT_FLOAT_EQ(def->LevelLength, 220);
    EXPECT_FLOAT_EQ(def->LevelWidth, 8);
    EXPECT_FLOAT_EQ(def->LevelLengthBufferStart, 5);
    EXPECT_FLOAT_EQ(def->LevelThickness, 0.1f);
    EXPECT_TRUE(def->SnapToGrid);
    ASSERT_TRUE(def->StartPrefab);
    EXPECT_FALSE(def->EndPrefab);
    // An empty entry is kept in the list and not dropped, so indices still match the file. It has
    // no template and a scale of 1 on each axis.
    ASSERT_EQ(def->Spawnables->size(), 2u);
    EXPECT_TRUE(Near((*def->Spawnables)[0].EulerAngles, {0, 90, 0}));
    EXPECT_TRUE(Near((*def->Spawnables)[1].Scale, {1, 1, 1}));
    EXPECT_FALSE((*def->Spawnables)[1].SpawnablePrefab);
    // Neither the missing EndPrefab nor the entry without a template counts as an error.
    EXPECT_TRUE(engine::Log::Errors().empty());
    // A missing list reads as an empty level.
    LevelFile bare(R"({"type": "LevelDefinition"})");
    auto empty = bare.Load();
    ASSERT_TRUE(empty);
    // The list pointer itself is set, not null, so code may go through Spawnables without checking
    // it first.
    ASSERT_TRUE(empty->Spawnables);
    EXPECT_TRUE(empty->Spawnables->empty());
}

TEST_F(RaceTest, DefinitionsWithSizesThatCannotMakeATrackAreRefused) {
    for (const char* field :
         {"LevelLength", "LevelLengthBufferStart", "LevelLengthBufferEnd", "LevelWidth", "LevelThickness"}) {
        // A new world for each field, so that one refused definition does not affect the next.
        testing_support::TestWorld tw;
        LevelFile file(std::string(R"({"type": "LevelDefinition", ")") + field + R"(": -1})");
        EXPECT_FALSE(file.Load()) << field;
        // The colon after the field name matters: without it, a search for LevelLength would also
        // match a line about LevelLengthBufferStart.
        auto lines = ErrorsNaming(file.path.string() + ": " + field + ":");
        EXPECT_EQ(lines.size(), 1u) << field;
    }
}

TEST_F(RaceTest, NoUsableGridAndUnusableScalesAreReportedNotRefused) {
    testing_support::TestWorld tw;
    LevelFile file(R"({"type": "LevelDefinition", "GridSize": 0, "Spawnables": [
        {"Position": [0, 0, 10]}, {"Scale": [1, 0, 1]}]})");
    auto def = file.Load();
    ASSERT_TRUE(def);
    // SnapToGrid is not in the file and keeps its default of true, yet a grid of size 0 cannot be
    // snapped to, so SnapsToGrid answers false.
    EXPECT_FALSE(def->SnapsToGrid());
    EXPECT_EQ(ErrorsNaming(file.path.string() + ": GridSize:").size(), 1u);
    EXPECT_EQ(ErrorsNaming(file.path.string() + ": Spawnables[1].Scale:").size(), 1u);
    // Two errors in total: the grid and the flat scale of entry 1, counted from 0. Entry 0 lacks a
    // template and a scale and adds none.
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
}

TEST(LevelDefinition, SaveValuesCopiesEveryFieldAndSharesTheList) {
    LevelDefinition a, b;
    b.LevelLength = 300;
    b.LevelWidth = 9;
    b.GridSize = 2;
    b.SnapToGrid = false;
    // Holds one default entry, so that an edit through one definition can be looked for through
    // the other.
    b.Spawnables = std::make_shared<std::vector<Entry>>(1);
    a.SaveValues(b);
    EXPECT_FLOAT_EQ(a.LevelLength, 300);
    EXPECT_FLOAT_EQ(a.LevelWidth, 9);
    EXPECT_FLOAT_EQ(a.GridSize, 2);
    EXPECT_FALSE(a.SnapToGrid);
    (*b.Spawnables)[0].Position = Vector3(3, 0, 40);
    // SaveValues copies the pointer and not the entries: the position changed through b after the
    // copy shows up in a, and an entry added through a makes b's list two long.
    EXPECT_TRUE(Near((*a.Spawnables)[0].Position, {3, 0, 40}));
    a.Spawnables->emplace_back();
    EXPECT_EQ(b.Spawnables->size(), 2u);
}

TEST_F(RaceTest, BuildingPlacesEntriesTerrainAndMarkers) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    auto gate = GateTemplate();
    auto def = std::make_shared<LevelDefinition>();
    def->LevelLength = 150;
    def->LevelWidth = 5;
    // The z of 9 is there to be replaced: the start marker keeps its x and y but goes to z 0, and
    // the end marker, authored at z 3, goes to the level length of 150.
    def->StartPrefab = RaceScene::MakeTemplate("Start", R"({"name": "Start", "transform": {"position": [1, 2, 9]}})");
    def->EndPrefab = RaceScene::MakeTemplate("End", R"({"name": "End", "transform": {"position": [0, 0.5, 3]}})");
    // Turned, stretched and coloured with values that differ from the defaults, so a field that
    // building forgets to apply is noticed.
    Entry turned = At(gate, {1, 0, 40});
    turned.EulerAngles = Vector3(0, 90, 0);
    turned.Scale = Vector3(2, 1, 1);
    turned.BaseColor = engine::Color(1, 0, 0, 1);
    def->Spawnables = std::make_shared<std::vector<Entry>>(
        std::vector<Entry>{turned, Entry{}, At(gate, {0, 0, 60}),
                           At(RaceScene::MakeTemplate("Plain", R"({"name": "Plain"})"), {0, 0, 70})});
    race.gm->LoadLevel(def);

    engine::GameObject* level = race.gm->CurrentLevelObject();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name(), "LevelManager");
    auto* lm = LevelManager::Instance();
    ASSERT_EQ(lm, level->GetComponent<LevelManager>());
    EXPECT_EQ(lm->LevelDefinition(), def);
    // The entry without a template is skipped; the plain copy is placed but not registered.
    ASSERT_EQ(level->transform().childCount(), 3);
    ASSERT_EQ(lm->ActiveSpawnables().size(), 2u);
    Spawnable* first = lm->ActiveSpawnables()[0];
    EXPECT_TRUE(Near(first->transform().position(), {1, 0, 40}));
    EXPECT_TRUE(Near(first->transform().rotation(), engine::Quaternion::Euler(0, 90, 0)));
    // A turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_TRUE(Near(first->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(first->transform().localScale(), {2, 1, 1}));
    EXPECT_EQ(first->BaseColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(first->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial()->color,
              engine::Color(1, 0, 0, 1));

    engine::GameObject* markers = race.gm->LevelMarkersObject();
    ASSERT_TRUE(markers);
    EXPECT_EQ(markers->name(), "Level Markers");
    ASSERT_EQ(markers->transform().childCount(), 2);
    EXPECT_TRUE(Near(markers->transform().GetChild(0)->position(), {1, 2, 0}));
    EXPECT_TRUE(Near(markers->transform().GetChild(1)->position(), {0, 0.5f, 150}));

    engine::GameObject* terrain = race.gm->CurrentTerrainObject();
    ASSERT_TRUE(terrain);
    // The terrain is longer than the level: 150 plus a buffer of 5 at each end gives 160. Its
    // width and thickness come straight from the definition.
    EXPECT_TRUE(Near(terrain->GetComponent<engine::BoxCollider>()->size, {5, 0.1f, 160}));
    // The track is the level's length, not the terrain's depth with both buffers.
    EXPECT_FLOAT_EQ(race.gm->TrackLength(), 150);
    EXPECT_FLOAT_EQ(race.gm->BarTrackLength(), 150);
    // Width 5: the runner keeps within 2.5 of the centre line.
    EXPECT_FLOAT_EQ(race.player->MaxXPosition(), 2.5f);
    // Both requests go beyond the edge, and the target is held at half the width on either side: 5
    // gives 2.5 and -50 gives -2.5.
    race.player->SetDeltaPosition(5.0f);
    EXPECT_FLOAT_EQ(race.player->TargetPosition(), 2.5f);
    race.player->SetDeltaPosition(-50.0f);
    EXPECT_FLOAT_EQ(race.player->TargetPosition(), -2.5f);
    EXPECT_TRUE(race.gm->IsPlaying());
    EXPECT_EQ(race.gm->listEnemiesInformation.size(), 29u);
}

TEST_F(RaceTest, EmptyLevelWithoutMarkersAndTheRaceSceneTrack) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    // The race scene: its 500-unit terrain and the bar's fixed 500.
    EXPECT_FLOAT_EQ(race.gm->TrackLength(), 500);
    EXPECT_FLOAT_EQ(race.gm->BarTrackLength(), 500);
    auto def = std::make_shared<LevelDefinition>();
    def->Spawnables = std::make_shared<std::vector<Entry>>();
    race.gm->LoadLevel(def);
    // An empty level still gets its level object, markers object and terrain; they just have no
    // children to hold.
    EXPECT_EQ(race.gm->CurrentLevelObject()->transform().childCount(), 0);
    EXPECT_EQ(race.gm->LevelMarkersObject()->transform().childCount(), 0);
    EXPECT_TRUE(race.gm->CurrentTerrainObject());
    race.gm->LoadLevel(nullptr);
    EXPECT_EQ(ErrorsNaming("Invalid Level!").size(), 1u);
    // The static overload reports through the caller's slot. A null definition logs the same line
    // again and leaves the slot empty.
    engine::Ref<engine::GameObject> slot;
    GameManager::LoadLevel(nullptr, slot);
    EXPECT_FALSE(slot);
    EXPECT_EQ(ErrorsNaming("Invalid Level!").size(), 2u);
}

TEST_F(RaceTest, ResetSpawnablesAndUnload) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    auto gate = GateTemplate();
    auto def = std::make_shared<LevelDefinition>();
    def->Spawnables = std::make_shared<std::vector<Entry>>(
        std::vector<Entry>{At(gate, {0, 0, 20}), At(gate, {0, 0, 30}), At(gate, {0, 0, 40})});
    race.gm->LoadLevel(def);
    // A copy of the list of pointers, so the same three objects can be checked again after the
    // reset.
    auto spawned = LevelManager::Instance()->ActiveSpawnables();
    ASSERT_EQ(spawned.size(), 3u);
    // The trigger is called directly, without moving the player through the gates. The cast holds
    // because these entries were all built from the gate template.
    for (Spawnable* s : spawned)
        static_cast<Gate*>(s)->OnTriggerEnter(*race.player->GetComponent<engine::Collider>());
    for (Spawnable* s : spawned)
        EXPECT_TRUE(static_cast<Gate*>(s)->applied());
    // The race's reset resets the level's objects.
    race.gm->ResetLevel();
    // The old pointers are still used here, so ResetLevel has to reset the existing gates and not
    // rebuild them.
    for (Spawnable* s : spawned)
        EXPECT_FALSE(static_cast<Gate*>(s)->applied());

    race.gm->UnloadCurrentLevel();
    // The definition is dropped at once, whereas the objects are checked after the next frame,
    // when their destruction has taken effect.
    EXPECT_FALSE(race.gm->CurrentLevel());
    race.tw.RunFrames(1);
    EXPECT_FALSE(race.gm->CurrentLevelObject());
    EXPECT_FALSE(race.gm->CurrentTerrainObject());
    EXPECT_FALSE(race.gm->LevelMarkersObject());
    EXPECT_EQ(LevelManager::Instance(), nullptr);
}

TEST_F(RaceTest, RebuildWithinOneFrameBuildsUnderTheNewManager) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    auto def = std::make_shared<LevelDefinition>();
    def->Spawnables = std::make_shared<std::vector<Entry>>(std::vector<Entry>{At(GateTemplate(), {0, 0, 20})});
    race.gm->LoadLevel(def);
    race.tw.RunFrames(1);
    // Counted after a frame, when the level has settled, as the number that later rebuilds must
    // return to.
    size_t objects = race.tw.world.objectCount();
    engine::GameObject* old = race.gm->CurrentLevelObject();
    // The second build comes with no frame in between, so the old level object may still exist.
    // The new manager must already be the instance, or the entry would be attached to the level
    // that is going away.
    race.gm->LoadLevel(def);
    engine::GameObject* fresh = race.gm->CurrentLevelObject();
    ASSERT_NE(old, fresh);
    EXPECT_EQ(LevelManager::Instance(), fresh->GetComponent<LevelManager>());
    EXPECT_EQ(fresh->transform().childCount(), 1);
    race.tw.RunFrames(1);
    EXPECT_TRUE(race.gm->CurrentLevelObject());
    EXPECT_EQ(race.gm->CurrentLevelObject()->transform().childCount(), 1);
    // Checked again after the old level has gone: its removal must not clear the instance that now
    // belongs to the new one.
    EXPECT_EQ(LevelManager::Instance(), fresh->GetComponent<LevelManager>());
    // Rebuilding replaces the level, the field and the hazards: nothing is left over.
    for (int k = 0; k < 5; ++k) {
        race.gm->LoadLevel(def);
        race.tw.RunFrames(1);
    }
    EXPECT_EQ(race.tw.world.objectCount(), objects);
}

TEST_F(RaceTest, ASecondLevelManagerGivesWay) {
    testing_support::TestWorld tw;
    auto* first = tw.Make("LevelManager")->AddComponent<LevelManager>();
    engine::GameObject* second = tw.Make("LevelManager");
    second->AddComponent<LevelManager>();
    tw.RunFrames(1);
    EXPECT_EQ(LevelManager::Instance(), first);
    // The whole second object goes, not just its component, so one object is left.
    EXPECT_EQ(tw.world.objectCount(), 1u);
}

TEST_F(RaceTest, ManagersStartingBeforeTheirLevelBuildNoFieldAndLogNothing) {
    RaceScene race;
    // Set before BuildRace, so the managers start with no track to place anything on. That is a
    // normal state while a level is still to come and must not log errors.
    race.withTerrain = false;
    race.BuildRace(true);
    race.tw.RunFrames(2);
    EXPECT_TRUE(race.gm->listEnemiesInformation.empty());
    EXPECT_EQ(race.Count("Crate") + race.Count("ExplosiveSystem") + race.Count("Valla"), 0);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    auto def = std::make_shared<LevelDefinition>();
    def->LevelLength = 90;
    race.gm->LoadLevel(def);
    EXPECT_EQ(race.gm->listEnemiesInformation.size(), 29u);
    // 90 units leave no room for explosive systems (20 to length - 80), but fences and the crate fit.
    EXPECT_EQ(race.Count("ExplosiveSystem"), 0);
    EXPECT_EQ(race.Count("Crate"), 1);
    EXPECT_EQ(race.Count("Valla"), 3);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

} // namespace

namespace {

TEST_F(RaceTest, EntriesWithUnusableScalesAreSkippedAndEditingBuildsNoCopies) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    auto gate = GateTemplate();
    Entry flat = At(gate, {0, 0, 30});
    // A zero on one axis and an infinite value are the two kinds of unusable scale. They stand on
    // either side of a good entry, so the single child at z 35 shows that skipping one does not
    // end the loop.
    flat.Scale = Vector3(1, 0, 1);
    Entry endless = At(gate, {0, 0, 40});
    endless.Scale = Vector3(std::numeric_limits<float>::infinity(), 1, 1);
    auto def = std::make_shared<LevelDefinition>();
    def->Spawnables = std::make_shared<std::vector<Entry>>(std::vector<Entry>{flat, At(gate, {0, 0, 35}), endless});
    engine::Ref<engine::GameObject> slot;
    GameManager::LoadLevel(def, slot);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->transform().childCount(), 1);
    EXPECT_FLOAT_EQ(slot->transform().GetChild(0)->position().z, 35.0f);
    // While editing nothing is instantiated: the manager comes up empty.
    race.tw.world.SetPlaying(false);
    // The same slot is used again, and its object must now be a new, empty level. The manager
    // still registers itself as the instance although the world is not playing.
    GameManager::LoadLevel(def, slot);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->transform().childCount(), 0);
    EXPECT_EQ(LevelManager::Instance(), slot->GetComponent<LevelManager>());
}

TEST_F(RaceTest, TheProgressBarOfABuiltLevelFillsOverItsLength) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    auto def = std::make_shared<LevelDefinition>();
    def->LevelLength = 150;
    race.gm->LoadLevel(def);
    race.tw.RunFrames(120);
    float z = race.player->transform().position().z;
    // The runner must have moved far enough for the next checks to mean anything; near z 0 the bar
    // is almost empty whatever length it divides by.
    ASSERT_GT(z, 5.0f);
    // The last standings pass ran within the last 0.1 s, so the bar lags the runner by at most a step.
    EXPECT_NEAR(race.bar->fillAmount(), z / 150.0f, 1.2f / 150.0f);
    // Dividing by 150 gives about 3.3 times the fill of dividing by 500, so more than twice rules
    // out the fixed length. Even at z 5 with the full lag allowed, 0.0333 - 0.008 = 0.0253 is
    // above 0.02.
    EXPECT_GT(race.bar->fillAmount(), z / 500.0f * 2.0f);
}

} // namespace

namespace {

TEST_F(RaceTest, ARaceManagerBeingDestroyedGivesWayToANewOne) {
    testing_support::TestWorld tw;
    engine::GameObject* old = tw.Make("OldManagers");
    auto* first = old->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::Instance(), first);
    // The next level's managers come up in the frame the old ones are destroyed.
    engine::Object::Destroy(old);
    // Created while the old object is marked for destruction but not yet gone. The new manager has
    // to take over at once, and not treat the old one as the holder and remove itself.
    engine::GameObject* fresh = tw.Make("NewManagers");
    auto* second = fresh->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), second);
    tw.RunFrames(1);
    // The old manager was destroyed in that frame, and its going must leave the instance with the
    // new one.
    EXPECT_EQ(GameManager::Instance(), second);
    EXPECT_FALSE(fresh->destroyPending());
    // A live one still keeps its place.
    engine::GameObject* extra = tw.Make("Extra");
    extra->AddComponent<GameManager>();
    tw.RunFrames(1);
    EXPECT_EQ(GameManager::Instance(), second);
    // The old managers and the extra one are both gone. The extra one met a live instance, so this
    // time it was the newcomer that gave way.
    EXPECT_EQ(tw.world.objectCount(), 1u);
}

} // namespace
