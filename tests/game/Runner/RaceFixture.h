/*
 * Builds a complete race scene in code, so that race tests need no asset files. RaceTest registers
 * the component types, and RaceScene owns the world and keeps pointers to the objects a test wants
 * to inspect. BuildRace makes the track, runner, camera, HUD and results table first and the
 * GameManager last, because the manager is wired to all of them. After that a test can run frames
 * through W(), pin the opponents with HoldField and read the outcome with Count and Record.
 */
#pragma once
#include "app/Registration.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RacePrefs.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace race_tests {

/// Each race scene has its own world, and with it its own empty in-memory store.
struct RaceTest : ::testing::Test {
    // Templates name their components as text, such as "EnemyController", so the types must be
    // registered before one is instantiated. A derived fixture with its own SetUp has to call this
    // one.
    void SetUp() override { app::RegisterAllTypes(); }
};

/// A small race scene built in code: a 500-unit "Terrain", the runner, the camera, the HUD, a
/// 30-row results table and race-object templates.
struct RaceScene {
    testing_support::TestWorld tw;
    // These pointers are borrowed from the world above and stay null until BuildRace has run;
    // `terrain` stays null after it too when withTerrain is false.
    RizevOderer::Runner::GameManager* gm = nullptr;
    RizevOderer::Runner::PlayerController* player = nullptr;
    engine::GameObject* terrain = nullptr;
    engine::GameObject* bridge = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* pushSpeed = nullptr;
    engine::Text* posText = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* arrowPlayer = nullptr;
    engine::Image* arrowEnemy = nullptr;

    /// False: no "Terrain", as when a level's manager templates come up before their level exists.
    bool withTerrain = true;

    testing_support::TestWorld& W() { return tw; }

    // Static, so a test can make a template without building a scene. Both the path and the report
    // name are made from `name`; no file is read.
    static std::shared_ptr<engine::Template> MakeTemplate(const std::string& name, const std::string& json) {
        engine::DataReport report("test:" + name);
        auto j = engine::JsonFile::Parse(json, report);
        EXPECT_TRUE(j.has_value()) << name;
        return std::make_shared<engine::Template>("templates/" + name + ".json", *j);
    }
    static void AddBody(engine::GameObject& go) {
        auto* rb = go.AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so physics neither pushes nor drops the runner and its
        // controller alone decides where it is.
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* c = go.AddComponent<engine::CapsuleCollider>();
        c->center = engine::Vector3(0, 0.9f, 0);
    }
    // Returns the JSON text of an opponent. `name` is pasted in unescaped, so it must not contain
    // quotes or backslashes. The optional body text ends in a comma because the EnemyController
    // entry always follows it. Its capsule, 1.8 high and centred at 0.9, reaches from the ground
    // at 0 up to 1.8.
    static std::string Runner(const std::string& name, bool bodies = false) {
        std::string body = bodies ? R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},)"
                                  : "";
        return R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [)" + body + R"(
            {"type": "EnemyController", "minTimeBetweenMove": 1, "maxTimeBetweenMove": 6, "xRangeMovement": 4,
             "minSpeed": 7, "maxSpeed": 11, "m_CustomPlayerSpeed": 9}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": ""}, {"type": "Image"}]}]})";
    }

    engine::Image* UiImage(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = W().Make(name);
        // A null parent leaves the object at the root of the scene.
        if (parent) go->transform().SetParent(parent, false);
        return go->AddComponent<engine::Image>();
    }
    engine::Text* UiText(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = W().Make(name);
        if (parent) go->transform().SetParent(parent, false);
        return go->AddComponent<engine::Text>();
    }

    /// With `bodies`, the runners get the kinematic bodies and colliders that triggers need.
    void BuildRace(bool bodies = false, float playerStartZ = 0.0f) {
        auto& world = W().world;
        if (withTerrain) {
            terrain = W().Make("Terrain");
            auto* box = terrain->AddComponent<engine::BoxCollider>();
            // Spans x from -5 to 5 and z from 0 to 500, with its top face at y = 0, the height at
            // which the runners stand.
            box->size = engine::Vector3(10, 1, 500);
            box->center = engine::Vector3(0, -0.5f, 250);
        }

        engine::GameObject* runner = W().Make("Player");
        runner->SetTag("Player");
        // Place and body are set before the controller is added, so it finds them ready from its
        // first moment.
        runner->transform().SetPosition(engine::Vector3(0, 0, playerStartZ));
        if (bodies) AddBody(*runner);
        player = runner->AddComponent<RizevOderer::Runner::PlayerController>();
        W().Make("Main Camera")->AddComponent<RizevOderer::Runner::CameraManager>();

        engine::GameObject* canvas = W().Make("Canvas");
        posText = UiText("Place", &canvas->transform());
        engine::GameObject* barRoot = W().Make("ProgressBar");
        barRoot->transform().SetParent(&canvas->transform(), false);
        bar = UiImage("Progress", &barRoot->transform());
        bar->rectTransform().SetSizeDelta(engine::Vector2(800, 20));
        arrowPlayer = UiImage("PlayerArrow", &barRoot->transform());
        arrowEnemy = UiImage("LeaderArrow", &barRoot->transform());
        pushSpeed = W().Make("Boost");
        tutorial = W().Make("Hint");
        tutorial->SetActive(false);
        bridge = W().Make("Bridge");
        engine::GameObject* results = W().Make("Results");
        // Switched off before the rows are attached, so the whole table starts hidden along with
        // its parent.
        results->SetActive(false);
        engine::GameObject* header = W().Make("Header");
        header->SetActive(false);
        engine::GameObject* next = W().Make("Next");
        next->SetActive(false);
        std::vector<engine::Ref<engine::GameObject>> rows;
        // Thirty rows are enough for a field of 29 opponents and the player.
        for (int k = 0; k < 30; ++k) {
            engine::GameObject* row = W().Make("Row " + std::to_string(k));
            row->transform().SetParent(&results->transform(), false);
            for (const char* part : {"Posicion", "Name", "Time"})
                UiText(part, &row->transform());
            UiImage("Background", &row->transform());
            rows.emplace_back(row);
        }

        engine::GameObject* host = W().Make("GameManager");
        // The batch lives until BuildRace returns, after the last field below is set, so the
        // manager wakes with its references in place. Keep new assignments inside this scope.
        engine::World::AwakeBatch batch(world);
        gm = host->AddComponent<RizevOderer::Runner::GameManager>();
        gm->enemyPrefab = MakeTemplate("Enemy", Runner("Enemy", bodies));
        gm->enemyGiantPrefab = MakeTemplate("Giant", Runner("Giant", bodies));
        gm->cratePrefab = MakeTemplate("Crate", R"({"name": "Crate"})");
        gm->explosiveSystem = MakeTemplate("ExplosiveSystem", R"({"name": "ExplosiveSystem"})");
        gm->vallasPrefab = MakeTemplate("Valla", R"({"name": "Valla"})");
        gm->maxEnemiesPerRow = 3;
        gm->maxRowSpaceBetweenGroups = 2;
        gm->zValueBetweenRows = 5;
        // A limit of 4 keeps opponents inside the track's half width of 5, as do the crate columns
        // at -3, 0 and 3. Vector3Check tests against this same value.
        gm->xMaxValue = 4;
        gm->posXCrate = {-3, 0, 3};
        gm->vallasNumber = 3;
        gm->posText = posText;
        gm->fillPosition = bar;
        gm->arrowImagePlayer = arrowPlayer;
        gm->arrowImageEnemy = arrowEnemy;
        gm->pushSpeed = pushSpeed;
        gm->tutorialFlick = tutorial;
        gm->explosiveBridge = bridge;
        gm->finishResults = results;
        gm->finishCabecera = header;
        gm->nextButon = next;
        gm->finishPositions = rows;
    }

    /// Every opponent stops running and stands at z on the centre line.
    void HoldField(float z) {
        // Works on the opponents present at the time of the call, so it does nothing while the
        // list is empty. Moving them without clearing the flag would let them run on from z in the
        // next frame.
        for (auto& e : gm->listEnemies) {
            e->motion.m_AutoMoveForward = false;
            e->transform().SetPosition(engine::Vector3(0, 0, z));
        }
    }
    /// Live root objects whose name starts with `name`.
    int Count(const std::string& name) {
        // Matches by prefix, so "Enemy" also counts "Enemy 2". Children are not looked at, and
        // objects already marked for destruction are skipped because they can still be listed as
        // roots.
        int n = 0;
        for (engine::GameObject* go : W().world.activeScene()->GetRootGameObjects())
            if (!go->destroyPending() && go->name().rfind(name, 0) == 0) ++n;
        return n;
    }
    // Returns a copy, so changing it does not touch the manager's list; fetch it again after more
    // frames. An unknown id fails the test without stopping it and yields a fresh record with that
    // id.
    RizevOderer::Runner::EnemyInformation Record(int id) {
        for (auto& r : gm->listEnemiesInformation)
            if (r.id == id) return r;
        ADD_FAILURE() << "no record " << id;
        return RizevOderer::Runner::EnemyInformation(id);
    }
    // Checks a starting place: within the side limit, exactly on the ground and at least 10 units
    // down the track.
    void Vector3Check(RizevOderer::Runner::EnemyController& e) {
        engine::Vector3 p = e.transform().position();
        EXPECT_LE(std::abs(p.x), static_cast<float>(gm->xMaxValue));
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_GE(p.z, 10.0f);
    }
};

} // namespace race_tests
