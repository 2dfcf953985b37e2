/*
 * Builds the small world in which the combat tests fire shots, and gives them shortcuts to drive
 * it. The constructor ties one player, cannon, chain of pivots and input manager together, so a
 * touch injected by Touch can end in a shot copied from one of the two templates. Tests then read
 * the outcome by counting objects by name. CountLive and MakeTemplate need no CombatFixture
 * object, so a fixture with its own world can use them too.
 */
#pragma once
#include "game/Runner/EnemyController.h"
#include "game/Runner/InputManager.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/PlayerController.h"

#include "app/RaceTally.h"
#include "app/Registration.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

namespace combat_test {

using namespace engine;
using RizevOderer::Runner::InputManager;
using RizevOderer::Runner::PlayerController;

/// Objects of that name in the world's scenes that are not waiting to be destroyed.
inline int CountLive(const World& world, const std::string& name) {
    // An object marked for destruction is skipped while its scene still lists it, so a count taken
    // in the same frame as the destruction already leaves it out.
    int n = 0;
    for (auto& s : world.scenes())
        for (GameObject* go : s->AllObjects())
            if (go->name() == name && !go->destroyPending()) ++n;
    return n;
}

/// A world with input, a player runner carrying a cannon on three aim pivots, and small templates.
struct CombatFixture : ::testing::Test {
    testing_support::TestWorld t;
    InputSystem* input = nullptr;
    app::RaceTally* tally = nullptr;
    GameObject* player = nullptr;
    PlayerController* runner = nullptr;
    Cannon* cannon = nullptr;
    InputManager* manager = nullptr;
    Transform* pivots[3] = {};
    Transform* spawn = nullptr;

    CombatFixture() {
        app::RegisterAllTypes();
        input = &t.world.AddSystem<InputSystem>();
        tally = &t.world.AddSystem<app::RaceTally>();
        player = t.Make("Player");
        player->SetTag("Player");
        runner = player->AddComponent<PlayerController>();
        // Keeps the runner in place, since the tests put their targets at fixed coordinates in
        // front of it.
        runner->motion.m_AutoMoveForward = false;
        cannon = player->AddComponent<Cannon>();
        Transform* parent = &player->transform();
        // Each pivot becomes the child of the one before and only the first is raised, so with no
        // aiming the spawn sits at (0, 1.5, 0.5) from the player.
        for (int i = 0; i < 3; ++i) {
            GameObject* p = t.Make("apuntar" + std::to_string(i + 1));
            p->transform().SetParent(parent, false);
            p->transform().SetLocalPosition({0, i == 0 ? 1.5f : 0.0f, 0});
            pivots[i] = &p->transform();
            parent = pivots[i];
        }
        GameObject* s = t.Make("Spawn");
        s->transform().SetParent(parent, false);
        s->transform().SetLocalPosition({0, 0, 0.5f});
        spawn = &s->transform();
        cannon->_ballSpawn1 = spawn;
        cannon->_ballPrefab = MakeTemplate("templates/TestBall.json", R"({"name": "Ball", "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2},
            {"type": "Ball", "_rb": "Ball", "damage": 1}]})");
        cannon->_GrenadePrefab = MakeTemplate("templates/TestGrenade.json", R"({"name": "Grenade", "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.2},
            {"type": "Grenade", "_rb": "Grenade", "damage": 1}]})");
        GameObject* im = t.Make("Input");
        manager = im->AddComponent<InputManager>();
        manager->apuntar1 = pivots[0];
        manager->apuntar2 = pivots[1];
        manager->apuntar3 = pivots[2];
        manager->_cannon = cannon;
        Physics::SetGravity({0, -9.81f, 0});
        t.RunFrames(1, 0.02f);
    }

    static std::shared_ptr<Template> MakeTemplate(const std::string& path, const std::string& json) {
        // A failed parse marks the test as failed but still yields a template of an empty object,
        // so callers get no null pointer. ASSERT_TRUE can't be used here because the function
        // returns a value.
        DataReport report(path);
        auto parsed = JsonFile::Parse(json, report);
        EXPECT_TRUE(parsed.has_value()) << json;
        return std::make_shared<Template>(path, parsed.value_or(Json::object()));
    }

    /// One frame of `dt` with the first finger doing `phase` at (x, y).
    void Touch(float x, float y, TouchPhase phase, float dt = 0.02f) {
        input->Inject(0, {x, y}, phase);
        t.world.RunFrame(dt);
    }
    int Count(const std::string& name) const { return CountLive(t.world, name); }
};

} // namespace combat_test
