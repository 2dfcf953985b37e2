/*
 * Tests the fence obstacle from its parts up to the complete template: panels that rise, the
 * trigger that starts them, the trigger that launches opponents, and two spinning components. The
 * player's entry starts the FenceUp() routine and enables the jump trigger, which then launches a
 * following opponent over the raised panels. A launched opponent switches from kinematic running
 * to physics and back again on landing. FenceWorld supplies the shared scene pieces, and each test
 * or table case builds a fresh one so that no state carries over.
 */
#include "app/Registration.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/FancePlayerActivation.h"
#include "game/Runner/FenceManagement.h"
#include "game/Runner/Lanzador/Rotator.h"
#include "game/Runner/MakeEnemyJump.h"
#include "game/Runner/RotateObject.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using RizevOderer::Runner::EnemyController;
using testing_support::Near;

namespace {

/// Fences, jump triggers and the runners that meet them.
struct FenceWorld : testing_support::TestWorld {
    // Many of these worlds are built in one process, so the registration has to tolerate repeated
    // calls.
    FenceWorld() { app::RegisterAllTypes(); }

    GameObject* Panel(const std::string& name, float y, Vector3 euler = {}) {
        GameObject* go = Make(name);
        go->transform().SetPosition(Vector3(0, y, 10));
        go->transform().SetRotation(engine::Quaternion::Euler(euler));
        return go;
    }
    // The box is 1 high and centred at -0.5, so its top is at y = 0, the height runners start at.
    // Along z it reaches from -10 to 190.
    GameObject* Ground() {
        GameObject* g = Make("Terrain");
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = Vector3(10, 1, 200);
        box->center = Vector3(0, -0.5f, 90);
        return g;
    }
    engine::BoxCollider* TriggerBox(GameObject& go, Vector3 center, Vector3 size) {
        auto* box = go.AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = center;
        box->size = size;
        return box;
    }
    /// A runner with a kinematic body, as in the race; opponents carry the controller.
    GameObject* Runner(const std::string& name, const std::string& tag, Vector3 at, bool controller, float mass = 60) {
        // Components wake only when this scope ends, with mass, capsule and controller times
        // already set.
        engine::World::AwakeBatch batch(world);
        GameObject* go = Make(name);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->mass = mass;
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        // Half the height of 1.8, so the capsule's lower end sits at the object's own position and
        // y reads as the height of the feet.
        c->center = Vector3(0, 0.9f, 0);
        c->radius = 0.4f;
        c->height = 1.8f;
        if (controller) {
            auto* e = go->AddComponent<EnemyController>();
            e->motion.m_CustomPlayerSpeed = 9.0f;
            // With both limits at 100 s no lane change falls within these tests, which last a few
            // seconds, so an opponent runs straight.
            e->minTimeBetweenMove = 100;
            e->maxTimeBetweenMove = 100;
        }
        return go;
    }
    /// Walks a body without a controller along +z (its kinematic body follows).
    void Walk(GameObject& go, float speed, int frames, float dt = 1.0f / 60.0f) {
        // The move comes before the frame, so each physics step sees the new position. At 9 units
        // per second, 60 frames of 1/60 s cover 9 units.
        for (int i = 0; i < frames; ++i) {
            go.transform().SetPosition(go.transform().position() + Vector3(0, 0, speed * dt));
            world.RunFrame(dt);
        }
    }
};

struct RiseCase {
    const char* name;
    float startY;
    float endMin, endMax;
    /// Seconds until the panel stops; < 0 when it keeps moving for the whole 5 s.
    float stopsAfter;
};

// A frame lifts a panel by 3 * dt, or 0.05 units, so it may overshoot -1.25 by up to one step.
// From -4 it has 2.75 units to climb and stops after about 0.92 s. From -20 the five seconds run
// out first: 15 units up leave it near -5. Panels that start at -1.25 or higher must not move at
// all.
TEST(FenceRise, PanelsRiseAtThreeUnitsPerSecondUntilJustAboveTheTrackOrForFiveSeconds) {
    const float dt = 1.0f / 60.0f;
    const RiseCase cases[] = {
        {"from -4", -4.0f, -1.25f, -1.25f + 3.0f * dt + 1e-4f, 2.75f / 3.0f},
        {"from -20", -20.0f, -5.0f - 3.0f * dt - 1e-3f, -5.0f + 3.0f * dt + 1e-3f, -1.0f},
        {"already at -1.25", -1.25f, -1.25f, -1.25f, 0.0f},
        {"above the track", 0.5f, 0.5f, 0.5f, 0.0f},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FenceWorld w;
        GameObject* fence = w.Make("Fence");
        auto* fm = fence->AddComponent<FenceManagement>();
        GameObject* panel = w.Panel("Panel", c.startY);
        fm->Fence1 = panel;
        // Set while the second panel is empty, so the check at the end shows that the gap does not
        // keep the third from rising.
        fm->Fence3 = w.Panel("Other", -4.0f);
        // Fence2 stays unset: each panel is optional.
        auto* host = w.Make("Trigger")->AddComponent<FancePlayerActivation>();
        w.RunFrames(1, dt);
        float startTime = engine::Time::time();
        // The routine runs on the trigger's component, not on the fence that supplies it.
        host->StartCoroutine(fm->FenceUp());
        float lastMoveAt = startTime;
        float y = panel->transform().position().y;
        // Six seconds of game time, and never more frames than that takes.
        const int most = static_cast<int>(6.0f / dt) + 2;
        for (int frame = 0; frame < most && engine::Time::time() - startTime < 6.0f; ++frame) {
            w.world.RunFrame(dt);
            float now = panel->transform().position().y;
            // Keeps the time of the last visible change. A panel that never moves leaves it at the
            // start time, which gives the 0 s expected for the last two cases.
            if (now != y) lastMoveAt = engine::Time::time();
            y = now;
        }
        EXPECT_GE(y, c.endMin);
        EXPECT_LE(y, c.endMax);
        EXPECT_FLOAT_EQ(panel->transform().position().x, 0.0f);
        float moved = lastMoveAt - startTime;
        if (c.stopsAfter < 0)
            EXPECT_NEAR(moved, 5.0f, 2 * dt);
        else
            EXPECT_NEAR(moved, c.stopsAfter, 2 * dt);
        EXPECT_GE(fm->Fence3->transform().position().y, -1.25f) << "the third panel rose as well";
    }
}

TEST(FenceRise, APanelMovesAlongItsOwnUpAxis) {
    FenceWorld w;
    auto* fm = w.Make("Fence")->AddComponent<FenceManagement>();
    // Upside down: its own up points into the ground, so it sinks for the whole 5 seconds.
    GameObject* panel = w.Panel("Panel", -4.0f, Vector3(180, 0, 0));
    fm->Fence1 = panel;
    auto* host = w.Make("Trigger")->AddComponent<FancePlayerActivation>();
    host->StartCoroutine(fm->FenceUp());
    w.RunFrames(360, 1.0f / 60.0f);
    // Sinking never brings it above -1.25, so only the time limit stops it: -4 less 5 s at 3 units
    // per second is -19. The run lasts 6 s to show that it does stop.
    EXPECT_NEAR(panel->transform().position().y, -19.0f, 0.1f);
}

TEST(FenceRise, TheRoutineSurvivesItsFenceBeingDestroyed) {
    FenceWorld w;
    GameObject* fence = w.Make("Fence");
    auto* fm = fence->AddComponent<FenceManagement>();
    fm->Fence1 = w.Panel("Panel", -4.0f);
    auto* host = w.Make("Trigger")->AddComponent<FancePlayerActivation>();
    // The host outlives the fence, so destroying the fence does not remove the object the routine
    // runs on. The routine itself has to end once its FenceManagement is gone.
    engine::RoutineHandle h = host->StartCoroutine(fm->FenceUp());
    w.RunFrames(5);
    engine::Object::Destroy(fence);
    w.RunFrames(5);
    EXPECT_FALSE(h.IsRunning());
}

struct ActivationCase {
    const char* tag;
    bool raises;
};

TEST(FenceActivation, OnlyThePlayerSwitchesOnTheJumpTriggerAndRaisesTheFence) {
    const ActivationCase cases[] = {{"Player", true}, {"Enemy", false}, {"Untagged", false}};
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.tag);
        FenceWorld w;
        GameObject* fence = w.Make("Fence");
        fence->transform().SetPosition(Vector3(0, 0, 10));
        auto* fm = fence->AddComponent<FenceManagement>();
        GameObject* panel = w.Panel("Panel", -4.0f);
        panel->transform().SetParent(&fence->transform(), true);
        fm->Fence1 = panel;
        // The activation sits on a child: it finds the fence on its nearest ancestor.
        GameObject* activation = w.Make("Activation");
        activation->transform().SetParent(&fence->transform(), false);
        w.TriggerBox(*activation, Vector3(0, 1, 2), Vector3(10, 2, 1));
        auto* act = activation->AddComponent<FancePlayerActivation>();
        GameObject* jump = w.Make("Jump");
        engine::BoxCollider* jumpBox = w.TriggerBox(*jump, Vector3(0, 1, 5), Vector3(10, 2, 2));
        // Starts disabled, so finding it enabled later can only come from the activation.
        jumpBox->SetEnabled(false);
        act->enemyJump = jumpBox;

        GameObject* runner = w.Runner("Runner", c.tag, Vector3(0, 0, 0), false);
        // Three seconds at 9 units per second carry the runner 27 units. That takes it through the
        // activation trigger with more time left than the 0.92 s the panel needs.
        w.Walk(*runner, 9.0f, 180);
        EXPECT_EQ(jumpBox->enabled(), c.raises);
        float y = panel->transform().position().y;
        if (c.raises)
            EXPECT_GE(y, -1.25f);
        else
            EXPECT_FLOAT_EQ(y, -4.0f);
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

// The activation has neither a jump trigger nor a fence above it. Each gap must be reported once,
// the jump trigger first, and the first must not prevent the second from being looked for.
TEST(FenceActivation, MissingPartsAreReportedAndTheRestStillWorks) {
    FenceWorld w;
    GameObject* activation = w.Make("Activation");
    activation->transform().SetPosition(Vector3(0, 0, 2));
    w.TriggerBox(*activation, Vector3(0, 1, 0), Vector3(10, 2, 1));
    activation->AddComponent<FancePlayerActivation>();
    GameObject* runner = w.Runner("Runner", "Player", Vector3(0, 0, 0), false);
    w.Walk(*runner, 9.0f, 60);
    // Asserted, because the next lines index into the list.
    ASSERT_EQ(engine::Log::Errors().size(), 2u);
    EXPECT_NE(engine::Log::Errors()[0].find("enemyJump"), std::string::npos);
    EXPECT_NE(engine::Log::Errors()[1].find("FenceManagement"), std::string::npos);
}

/// A jump trigger long enough that the opponent stays inside it for its whole flight.
struct JumpScene {
    // Declared first, so it is destroyed after the raw pointers below, which refer to objects
    // living in this world.
    FenceWorld w;
    GameObject* enemy = nullptr;
    EnemyController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    MakeEnemyJump* jump = nullptr;

    // The trigger covers z from 5 to 75 and y from 0 to 6, and the opponent starts before it at z
    // = 0. With a mass of 1 the impulse values equal the change of velocity.
    explicit JumpScene(const std::string& tag, float y = 8, float z = 4, float mass = 1) {
        w.Ground();
        GameObject* trigger = w.Make("Jump");
        w.TriggerBox(*trigger, Vector3(0, 3, 40), Vector3(10, 6, 70));
        jump = trigger->AddComponent<MakeEnemyJump>();
        jump->fuerzaEjeY = y;
        jump->fuerzaEjeZ = z;
        // The controller is added whatever the tag, so the tag is the only difference between an
        // opponent and the others.
        enemy = w.Runner("Enemy", tag, Vector3(0, 0, 0), true, mass);
        controller = enemy->GetComponent<EnemyController>();
        body = enemy->GetComponent<engine::Rigidbody>();
    }
};

TEST(EnemyJump, AnOpponentGetsExactlyOneImpulseEvenWhileItStaysInside) {
    JumpScene s("Enemy");
    const float dt = 0.02f;
    // It runs into the trigger by itself, at 9 units per second after speeding up.
    int frames = 0;
    // Forward motion going off is the sign of the launch. The limit of 300 frames, or 6 s, ends
    // the wait if it never comes, and the assertion after the loop tells the two exits apart.
    while (s.controller->motion.m_AutoMoveForward && frames < 300) {
        s.w.world.RunFrame(dt);
        ++frames;
    }
    ASSERT_FALSE(s.controller->motion.m_AutoMoveForward) << "never entered the trigger";
    EXPECT_FALSE(s.body->isKinematic);
    EXPECT_TRUE(s.body->useGravity);
    s.w.RunFrames(1, dt);
    // Released bodies start from rest, so its velocity is the impulse over its mass of 1, less gravity.
    Vector3 v = s.body->velocity();
    EXPECT_NEAR(v.z, 4.0f, 0.05f);
    // The margin allows for two steps of gravity, 9.81 * 2 * 0.02 or about 0.39, plus a little
    // rounding.
    EXPECT_NEAR(v.y, 8.0f, 9.81f * 2 * dt + 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    float maxZVelocity = v.z;
    // These 0.8 s are long enough for the half-second arming, yet shorter than the flight of about
    // 1.6 s that an upward speed of 8 gives. The opponent is therefore still airborne inside the
    // trigger, where a repeated impulse would show.
    for (int i = 0; i < 40; ++i) {
        s.w.world.RunFrame(dt);
        maxZVelocity = std::max(maxZVelocity, s.body->velocity().z);
    }
    EXPECT_NEAR(maxZVelocity, 4.0f, 0.05f) << "a second impulse would double the forward speed";
    EXPECT_TRUE(s.controller->saltando) << "armed for landing half a second after the jump";
}

TEST(EnemyJump, OnlyOpponentsAreLaunched) {
    for (const char* tag : {"Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        JumpScene s(tag);
        // In 2.4 s the runner gets well into the trigger, so an unchanged state means it was
        // ignored, not that it never arrived.
        s.w.RunFrames(120, 0.02f);
        EXPECT_TRUE(s.controller->motion.m_AutoMoveForward);
        EXPECT_TRUE(s.body->isKinematic);
        EXPECT_FALSE(s.controller->saltando);
        EXPECT_FLOAT_EQ(s.enemy->transform().position().y, 0.0f);
    }
}

TEST(EnemyJump, AnOpponentKnockedOutInTheAirEndsItsJumpQuietly) {
    JumpScene s("Enemy");
    int frames = 0;
    while (s.controller->motion.m_AutoMoveForward && frames < 300) {
        s.w.world.RunFrame(0.02f);
        ++frames;
    }
    ASSERT_FALSE(s.controller->motion.m_AutoMoveForward) << "never entered the trigger";
    // Only 0.1 s after the launch, so the opponent is destroyed before the half-second arming. The
    // 60 frames that follow run past that moment, where a leftover access to the destroyed object
    // would be logged.
    s.w.RunFrames(5, 0.02f);
    engine::Object::Destroy(s.enemy);
    s.w.RunFrames(60, 0.02f);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(FenceTemplate, OpponentsClearTheRaisedFenceAndLandRunning) {
    FenceWorld w;
    w.Ground();
    auto tmpl = engine::AssetRegistry::Current()->Load<engine::Template>("templates/race/Valla.json");
    ASSERT_TRUE(tmpl);
    GameObject* fence = engine::Instantiate(*tmpl, Vector3(0, 0, 40), engine::Quaternion::Identity());
    ASSERT_TRUE(fence);
    auto* fm = fence->GetComponent<FenceManagement>();
    ASSERT_TRUE(fm);
    // The player starts 5 units ahead of the opponent, so it reaches the fence first and has the
    // panels rising and the jump trigger enabled in time.
    GameObject* player = w.Runner("Player", "Player", Vector3(0, 0, 25), false);
    player->SetTag("Player");
    GameObject* enemy = w.Runner("Enemy", "Enemy", Vector3(0, 0, 20), true);
    auto* controller = enemy->GetComponent<EnemyController>();
    float enemyLowestOverFence = 100.0f;
    bool jumped = false;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        player->transform().SetPosition(player->transform().position() + Vector3(0, 0, 9.0f * dt));
        w.world.RunFrame(dt);
        // Latched, because the flag is set again on landing and its value at the end would not
        // show the jump.
        jumped = jumped || !controller->motion.m_AutoMoveForward;
        float z = enemy->transform().position().z;
        // Only heights within half a unit of the fence's plane at z = 40 count, since the opponent
        // is rightly at ground level before and after it.
        if (std::fabs(z - 40.0f) < 0.5f)
            enemyLowestOverFence = std::min(enemyLowestOverFence, enemy->transform().position().y);
    }
    // Unlike in the rise tests, all three panels must be set here, as the template is expected to
    // supply each of them.
    for (const auto* panel : {&fm->Fence1, &fm->Fence2, &fm->Fence3}) {
        ASSERT_TRUE(panel->Get());
        EXPECT_GE(panel->Get()->transform().position().y, -1.25f) << "raised behind the player";
    }
    EXPECT_TRUE(jumped);
    EXPECT_GT(enemyLowestOverFence, 1.3f) << "its feet pass above the raised panels";
    EXPECT_TRUE(controller->motion.m_AutoMoveForward) << "landed and running again";
    // Landing has to undo the launch, which made the body non-kinematic. Otherwise physics would
    // go on moving it alongside the controller.
    EXPECT_TRUE(enemy->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_GT(enemy->transform().position().z, 50.0f);
    EXPECT_NEAR(enemy->transform().position().y, 0.0f, 0.1f);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

struct SpinCase {
    float fps;
    float expectedDegrees;
};

// The turn depends on the number of frames, not on time: one second gives 120 degrees at 60 frames
// and 60 degrees at 30.
TEST(Spinners, RotateObjectTurnsByItsAnglePerFrame) {
    // 2 degrees a frame for one second.
    const SpinCase cases[] = {{60, 120}, {30, 60}};
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.fps);
        FenceWorld w;
        GameObject* go = w.Make("Spinner");
        go->AddComponent<RotateObject>()->rotateSpeed = 2.0f;
        w.RunFrames(static_cast<int>(c.fps), 1.0f / c.fps);
        EXPECT_TRUE(Near(go->transform().rotation(), engine::Quaternion::Euler(Vector3(0, c.expectedDegrees, 0))));
    }
}

TEST(Spinners, RotatorTurnsAtItsRatePerSecondAboutItsOwnAxes) {
    // Both rates must end at the same 90 degrees after one second, unlike the spinner above.
    for (float fps : {60.0f, 30.0f}) {
        SCOPED_TRACE(fps);
        FenceWorld w;
        GameObject* go = w.Make("Spinner");
        // Tipped over on its side, so its own y axis is the world's x axis.
        engine::Quaternion tilt = engine::Quaternion::Euler(Vector3(0, 0, 90));
        go->transform().SetRotation(tilt);
        go->AddComponent<Rotator>()->_rot = Vector3(0, 90, 0);
        w.RunFrames(static_cast<int>(fps), 1.0f / fps);
        // Multiplying the spin on the right applies it in the tilted object's own frame; the
        // reverse order would turn it about the world's y axis. The wider tolerance absorbs the
        // rounding of many small turns.
        EXPECT_TRUE(Near(go->transform().rotation(), tilt * engine::Quaternion::Euler(Vector3(0, 90, 0)), 1e-3f));
    }
}

} // namespace
