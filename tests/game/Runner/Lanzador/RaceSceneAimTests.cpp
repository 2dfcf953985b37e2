/*
 * Loads the race scene through the asset registry and scene manager and checks aiming against its
 * real objects. The preview arc must pass through trigger volumes and end on the ground, which
 * depends on the layers those volumes are given in the scene. The recoil must move the cannon's
 * model without moving the point that balls leave from. A scene edit alone can therefore make
 * these tests fail.
 */
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/Lanzador/Projection.h"
#include "game/Runner/PlayerController.h"

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using RizevOderer::Runner::PlayerController;

// Searches depth first and returns the first match in child order, or null. The root itself is not
// compared.
Transform* FindBelow(Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

/// The shipped race scene, loaded and built (field, fences, hazards) as a player sees it.
struct RaceSceneAim : ::testing::Test {
    testing_support::TestWorld t;
    Projection* arc = nullptr;
    LineRenderer* line = nullptr;

    RaceSceneAim() {
        // Types have to be registered and the systems added before the scene is loaded, since
        // loading builds its components by type name.
        app::RegisterAllTypes();
        t.world.AddSystem<AssetRegistry>(AssetRegistry::DefaultContentRoot());
        t.world.AddSystem<PreferenceStore>();
        t.world.AddSystem<SceneManager>();
        SceneManager::LoadScene("RunnerLevelEditor");
        t.RunFrames(2, 0.02f);
        GameObject* trajectory = GameObject::Find("Trajectory1");
        // A missing object leaves both pointers null. A constructor cannot use ASSERT, so the
        // tests that need the arc check it first.
        if (trajectory) {
            arc = trajectory->GetComponent<Projection>();
            line = trajectory->GetComponent<LineRenderer>();
        }
    }
    // Needs an arc with at least one point; with none the index would be -1.
    Vector3 LastPoint() const { return line->GetPosition(line->positionCount() - 1); }
};

TEST_F(RaceSceneAim, TriggerVolumesAreLeftOutOfTheArcsLayers) {
    ASSERT_NE(arc, nullptr);
    std::vector<std::string> triggers;
    for (GameObject* go : t.world.activeScene()->AllObjects())
        for (Collider* c : go->GetComponents<Collider>())
            if (c->isTrigger) {
                triggers.push_back(go->name());
                EXPECT_FALSE(arc->CollidableLayers.Contains(go->layer()))
                    << go->name() << " on layer " << go->layer() << " would end the arc";
            }
    // The finish line, both power-bar markers, the bridge's gantry, the runner's two, and each fence's two.
    EXPECT_GE(triggers.size(), 8u);
}

TEST_F(RaceSceneAim, ArcFliesOnThroughATriggerToTheGround) {
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(GameObject::Find("PowerBarZone"), nullptr);
    // Through the power-bar zone (z 409.5 to 410.5, up to 3 high), as the ball would fly.
    Transform& from = t.Make("From")->transform();
    from.SetPosition({0, 2.5f, 407});
    // At 9.81 gravity the arc crosses the zone between heights of about 1.65 and 0.83, well below
    // its top. It ends at t = 0.7, near z = 411.2 and y = 0.1.
    arc->SimulateTrajectory(nullptr, from, {0, 0, 6});
    Vector3 end = LastPoint();
    EXPECT_GT(end.z, 410.5f);
    EXPECT_LE(end.y, 0.5f);
    EXPECT_GT(end.y, 0.0f);
}

TEST_F(RaceSceneAim, RecoilKicksTheModelButNotTheSpawnPoint) {
    PlayerController* runner = PlayerController::Instance();
    ASSERT_NE(runner, nullptr);
    Cannon* cannon = runner->GetComponent<Cannon>();
    ASSERT_NE(cannon, nullptr);
    ASSERT_TRUE(cannon->_ballSpawn1);
    Transform* barrel = FindBelow(runner->transform(), "Barrel");
    ASSERT_NE(barrel, nullptr);
    Transform& body = runner->transform();
    // Positions are taken in the runner's own frame, so any movement of the runner during the
    // frames does not count as recoil.
    auto local = [&](const Transform& x) { return body.InverseTransformPoint(x.position()); };
    const Vector3 spawnAtRest = local(*cannon->_ballSpawn1);
    const Vector3 barrelAtRest = local(*barrel);
    cannon->Dispara();
    std::vector<float> kick;
    for (int frame = 0; frame < 4; ++frame) {
        t.RunFrames(1, 0.02f);
        SCOPED_TRACE(frame);
        EXPECT_TRUE(testing_support::Near(local(*cannon->_ballSpawn1), spawnAtRest, 1e-4f));
        // Positive when the barrel has moved back from its rest position.
        kick.push_back(barrelAtRest.z - local(*barrel).z);
    }
    // The model kicks back towards the runner's back and eases home: (1 - 6 dt)^2 x 0.18 after one frame.
    EXPECT_NEAR(kick[0], 0.88f * 0.88f * 0.18f, 1e-3f);
    EXPECT_LT(kick[3], kick[0]);
    t.RunFrames(30, 0.02f);
    EXPECT_TRUE(testing_support::Near(local(*barrel), barrelAtRest, 1e-4f));
}

} // namespace
