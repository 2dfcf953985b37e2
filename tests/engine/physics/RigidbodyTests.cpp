/*
 * Runs bodies through real simulation steps and compares velocity, position, sleep state or
 * contact records with values worked out from the 0.02 s step. Most tests build objects with the
 * fixture, change a body or its transform, step, and then read the result, because forces and most
 * changes act only in the following step. Several checks deliberately come before a step, to pin
 * down what must hold at once. The final test leaves the simulation aside and compares the field
 * names that each physics component lists for scene data.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Mesh.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
  protected:
    /// A free body without gravity, far from everything, with a unit box.
    Rigidbody& FreeBox(Vector3 position, float mass = 1.0f) {
        // Gravity belongs to the world, not to this body, so the call also stops it for other
        // bodies already made in the test.
        Physics::SetGravity(Vector3::Zero());
        GameObject* go = MakeBox("Free", position, Kind::Dynamic);
        Body(go).mass = mass;
        return Body(go);
    }
};

TEST_F(RigidbodyTest, GravityPullsDynamicBodiesOnlyWhenOn) {
    GameObject* falling = tw.Make("Falling");
    auto* rb = falling->AddComponent<Rigidbody>();
    GameObject* floating = tw.Make("Floating");
    floating->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* kinematic = tw.Make("Kinematic");
    kinematic->AddComponent<Rigidbody>()->isKinematic = true;
    // Other tests set gravity to zero, so this also fails if their setting carries over into a new
    // world.
    EXPECT_TRUE(testing_support::Near(Physics::gravity(), {0, -9.81f, 0}));
    Step(50);
    // Fifty steps make one second, hence 9.81 downwards. With the velocity updated before the
    // position in each step, the fall is 9.81 x 0.0004 x 1275, about 5.0, rather than the exact
    // 4.905.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(falling->transform().position().y, -5.0f, 0.1f);
    EXPECT_EQ(floating->transform().position(), Vector3::Zero());
    EXPECT_EQ(kinematic->transform().position(), Vector3::Zero());
    // Changed gravity applies to bodies that follow the world's.
    Physics::SetGravity({0, 0, 2});
    // The speed from the first second is cleared so that the next one can be checked alone: 2
    // units per second squared for one second gives 2 along z.
    rb->SetVelocity(Vector3::Zero());
    Step(50);
    EXPECT_TRUE(testing_support::Near(rb->velocity(), {0, 0, 2}, 1e-3f));
    // Switching gravity off takes effect at the next step.
    rb->useGravity = false;
    // With gravity still acting, these ten steps would add 0.4 to the velocity along z.
    Step(10);
    EXPECT_TRUE(testing_support::Near(rb->velocity(), {0, 0, 2}, 1e-3f));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;
    };
    // Mass 2, one step of 0.02 s, a push of 10 along x.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The bodies of earlier cases stay in the world, so each new one is placed 10 units
        // further along x.
        Rigidbody& rb = FreeBox({x += 10.0f, 0, 0}, 2.0f);
        rb.AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
        Step();
        // Forces last one step only.
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
    }
}

TEST_F(RigidbodyTest, ForceAtAPointAlsoTurnsTheBody) {
    Rigidbody& rb = FreeBox({0, 0, 0});
    // The push is 100 x 0.02 / 1 = 2 along y. The lever (1, 0, 0) crossed with (0, 100, 0) gives a
    // torque purely about z, which is why x has to stay at zero.
    rb.AddForceAtPosition({0, 100, 0}, {1, 0, 0});
    Step();
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-4f);
    // Pushing up at +x turns it about +z (x cross y).
    EXPECT_GT(rb.angularVelocity().z, 0.1f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-5f);
    Rigidbody& centred = FreeBox({10, 0, 0});
    // A force through the centre of mass has no lever, so it must move the body without turning
    // it.
    centred.AddForceAtPosition({0, 100, 0}, centred.worldCenterOfMass());
    Step();
    EXPECT_TRUE(testing_support::Near(centred.angularVelocity(), Vector3::Zero(), 1e-5f));
}

TEST_F(RigidbodyTest, AStackOfBoxesStaysStacked) {
    MakeGround();
    std::vector<GameObject*> stack;
    for (int i = 0; i < 4; ++i)
        stack.push_back(MakeBox("Box", {0, 0.5f + static_cast<float>(i), 0}, Kind::Dynamic));
    // The boxes start exactly touching, so five seconds of stepping show whether the solver lets
    // the pile sink, drift or topple.
    Step(250);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(testing_support::Near(stack[static_cast<size_t>(i)]->transform().position(),
                                          {0, 0.5f + static_cast<float>(i), 0}, 0.05f))
            << i;
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    Rigidbody& rb = FreeBox({0, 0, 0});
    rb.drag = 1.0f;
    rb.SetVelocity({10, 0, 0});
    Step(50);
    // About 10 / (1 + 0.02)^50.
    EXPECT_NEAR(rb.velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.05f);
}

TEST_F(RigidbodyTest, ExplosionPushFallsOffWithDistanceAndLifts) {
    // The falloff is 1 - distance / radius, measured to the nearest surface: for the box at 3 that
    // is 1 - 2.5 / 5 = 0.5, so 2 x 0.5 = 1. The direction still runs to the body's centre, as the
    // box around the blast point shows. An upward modifier of 3 acts as if the blast were 3 lower,
    // which turns (3, 0, 0) into (3, 3, 0) before scaling. A radius of 0 means no falloff.
    struct Case {
        const char* name;
        Vector3 body;
        float radius;
        float upwards;
        Vector3 expected;
    };
    // Force 100 on mass 1 for one step: full strength is a velocity change of 2. The unit box's near face
    // is half a unit closer than its centre.
    const Case cases[] = {
        {"half way", {3, 0, 0}, 5.0f, 0.0f, {1, 0, 0}},
        {"touching the centre", {0.4f, 0, 0}, 5.0f, 0.0f, {2, 0, 0}},
        {"beyond the radius", {6, 0, 0}, 5.0f, 0.0f, {0, 0, 0}},
        {"radius 0 at any distance", {0, 0, -100}, 0.0f, 0.0f, {0, 0, -2}},
        {"upward modifier", {3, 0, 0}, 0.0f, 3.0f, Vector3{3, 3, 0}.Normalized() * 2.0f},
    };
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blast and body move together, 1000 units further up per case, which keeps the numbers of
        // the table valid and the bodies of earlier cases out of reach.
        Vector3 shift{0, offset += 1000.0f, 0};
        Rigidbody& rb = FreeBox(c.body + shift);
        rb.AddExplosionForce(100.0f, shift, c.radius, c.upwards);
        Step();
        EXPECT_TRUE(testing_support::Near(rb.velocity(), c.expected, 1e-3f));
    }
}

TEST_F(RigidbodyTest, FreshBodiesArePushedByAnExplosionBeforeTheirFirstStep) {
    Physics::SetGravity(Vector3::Zero());
    MakeBox("Piece", {2, 0, 0}, Kind::Dynamic);
    int pushed = 0;
    // No step has run yet, so both the query and attachedRigidbody() must already know the new
    // piece. The huge radius only gathers bodies; the blast below uses its own radius of 3.
    for (Collider* c : Physics::OverlapSphere(Vector3::Zero(), 220.0f))
        if (auto* rb = c->attachedRigidbody()) {
            rb->AddExplosionForce(100.0f, Vector3::Zero(), 3.0f, 0.0f);
            ++pushed;
        }
    EXPECT_EQ(pushed, 1);
    Step();
    GameObject* piece = GameObject::Find("Piece");
    // The near face is at 2 - 0.5 = 1.5, half of the radius, so half of the full velocity change
    // of 2 remains.
    EXPECT_NEAR(Body(piece).velocity().x, 2.0f * (1.0f - 1.5f / 3.0f), 1e-3f);
}

TEST_F(RigidbodyTest, SleepingBodiesWakeOnAPush) {
    MakeGround();
    GameObject* box = MakeBox("Box", {0, 0.5f, 0}, Kind::Dynamic);
    Rigidbody& rb = Body(box);
    Step(200);
    ASSERT_TRUE(rb.IsSleeping());
    Vector3 rest = box->transform().position();
    rb.AddExplosionForce(500.0f, {0, 0, 0}, 5.0f, 1.0f);
    // Read before any step: the push itself must wake the body, not the simulation later on.
    EXPECT_FALSE(rb.IsSleeping());
    Step();
    EXPECT_FALSE(rb.IsSleeping());
    // At full strength the push is worth 500 x 0.02 = 10 units per second, so the bound of 1
    // leaves ample room for falloff and gravity.
    EXPECT_GT(rb.velocity().y, 1.0f);
    Step(5);
    EXPECT_GT(box->transform().position().y, rest.y + 0.1f);
    // Sleep() puts it back to rest at once.
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    // The box is still above the ground with gravity on. Asleep it must hang there with exactly
    // zero velocity, since a sleeping body is not pulled down.
    Step();
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.velocity(), Vector3::Zero());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* pusher = MakeBox("Pusher", {-2, 0, 0}, Kind::Kinematic);
    GameObject* box = MakeBox("Box", {0, 0, 0}, Kind::Dynamic);
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.05 take the pusher from -2 to -0.5. Its right face ends at x = 0,
        // where the box's left face began at -0.5, so the box has to give way by about half a
        // unit.
        pusher->transform().Translate({0.05f, 0, 0});
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, -0.5f, 1e-4f);
    EXPECT_TRUE(testing_support::Near(pusher->GetComponent<Collider>()->bounds().center, {-0.5f, 0, 0}));
    EXPECT_GT(box->transform().position().x, 0.4f);
    EXPECT_GT(Body(box).velocity().x, 0.5f);
    // The push lasts many steps, yet the enter callback may come only once for the whole contact.
    EXPECT_EQ(Rec(box).collisions.size(), 1u);
}

TEST_F(RigidbodyTest, GameMovesOfADynamicBodyAreKeptAndPhysicsWritesDoNotEcho) {
    GameObject* box = MakeBox("Box", {0, 0, 0}, Kind::Dynamic);
    Step(10);
    float y = box->transform().position().y;
    EXPECT_LT(y, -0.05f);
    box->transform().SetPosition({5, 10, 0});
    // If the step wrote the body's old pose back, x would return to 0. The y bound allows for one
    // more step of falling, about 0.04 at the speed already gained.
    Step();
    EXPECT_NEAR(box->transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(box->transform().position().y, 9.9f);
    // Velocity survives the teleport.
    EXPECT_LT(Body(box).velocity().y, -1.0f);
}

TEST_F(RigidbodyTest, TogglingKinematicInATriggerGivesOneImpulse) {
    GameObject* jump = MakeBox("Jump", {0, 0, 0}, Kind::Static, true, {2, 2, 2});
    // This runs inside the contact callback, so the body changes from kinematic to dynamic there
    // and the impulse waits for the next step.
    Rec(jump).onTrigger = [](ContactRecorder&, Collider& other) {
        Rigidbody* rb = other.attachedRigidbody();
        rb->isKinematic = false;
        rb->useGravity = true;
        rb->AddForce({0, 8, 4}, ForceMode::Impulse);
    };
    GameObject* runner = MakeBox("Runner", {0, 0, -3}, Kind::Kinematic);
    Body(runner).useGravity = false;
    // Runs in at 25 units per second; that speed is the transform's, not momentum the jump keeps.
    while (Rec(jump).triggers.empty() && runner->transform().position().z < 0.0f) {
        // Moving 0.5 in 0.02 s is the 25 units per second checked below. The loop also stops at z
        // = 0, so a trigger that never fires fails the test instead of hanging it.
        runner->transform().Translate({0, 0, 0.5f});
        Step();
    }
    ASSERT_EQ(Rec(jump).triggers.size(), 1u);
    // The step that fired the trigger still reports the kinematic speed. In the next one the
    // impulse alone must count: z is 4, not 29, and y is 8 less one step of gravity.
    EXPECT_NEAR(Body(runner).velocity().z, 25.0f, 1e-2f);
    Step();
    EXPECT_NEAR(Body(runner).velocity().y, 8.0f - 9.81f * k_Dt, 1e-3f);
    EXPECT_NEAR(Body(runner).velocity().z, 4.0f, 1e-3f);
    Step(5);
    // The runner still overlaps the trigger after these steps, so a change from kinematic to
    // dynamic that started the contact afresh would show as a second entry.
    EXPECT_EQ(Rec(jump).triggers.size(), 1u);
}

TEST_F(RigidbodyTest, ABodyWithAShorterSleepDelayFallsAsleepSoonerOnceSlow) {
    MakeGround();
    // Each rests on the ground from the start; the steps are 0.02 s.
    struct Case {
        // In steps of 0.02 s, 2 seconds are 100 and 0.5 seconds are 25; both bodies are expected
        // asleep 2 steps after that. With no delay the body sleeps at step 3.
        float delay;
        int firstAsleep;
    };
    // Bullet's two seconds (plus the steps its islands take to settle), a quarter of that, and at once.
    const Case cases[] = {{2.0f, 102}, {0.5f, 27}, {0.0f, 3}};
    float x = 0.0f;
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        GameObject* box = MakeBox("Box", {x, 0.5f, 0}, Kind::Dynamic);
        Body(box).sleepDelay = c.delay;
        bodies.push_back(&Body(box));
        x += 3.0f;
    }
    // The value -1 stands for not asleep yet, so only the first sleeping step is stored, and a
    // body that never sleeps fails the comparison. The 150 steps leave room beyond the latest
    // expected one, 102.
    std::vector<int> firstAsleep(bodies.size(), -1);
    for (int step = 1; step <= 150; ++step) {
        Step();
        for (size_t i = 0; i < bodies.size(); ++i)
            if (firstAsleep[i] < 0 && bodies[i]->IsSleeping()) firstAsleep[i] = step;
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(firstAsleep[i], cases[i].firstAsleep) << cases[i].delay;
    // A push wakes it as any body, and once slow again it sleeps as soon.
    bodies[1]->AddForce({0, 300.0f, 0}, ForceMode::Force);
    Step();
    EXPECT_FALSE(bodies[1]->IsSleeping());
    int steps = 0;
    while (!bodies[1]->IsSleeping() && steps < 500) {
        Step();
        ++steps;
    }
    // The push gives 300 x 0.02 = 6 units per second, so the box is in the air for about 61 steps.
    // Some 27 more for its own delay stay below 100, while a two-second delay would not.
    EXPECT_LT(steps, 100);
    EXPECT_TRUE(bodies[1]->IsSleeping());
}

TEST_F(RigidbodyTest, DisablingOrDestroyingChangesWhatCollidesAtTheNextStep) {
    GameObject* ground = MakeGround();
    GameObject* box = MakeBox("Box", {0, 0.5f, 0}, Kind::Dynamic);
    Step(200);
    ASSERT_TRUE(Body(box).IsSleeping());
    // The resting body wakes and falls when what held it goes.
    ground->GetComponent<Collider>()->SetEnabled(false);
    Step(20);
    EXPECT_LT(box->transform().position().y, 0.0f);
    // Without its body, a collider is static where it is.
    Object::Destroy(&Body(box));
    // The position is read only after this step, once the loss of the body has taken effect. From
    // then on it must not change at all, hence the exact comparison.
    Step();
    Vector3 where = box->transform().position();
    Step(20);
    EXPECT_EQ(box->transform().position(), where);
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics::OverlapSphere(where, 0.1f).size(), 1u);
}

// A fast continuous body leaves contacts it predicted for the step in Bullet after the step; removing
// what it was about to hit, in any order, must not leave those pointing at freed objects.
TEST_F(RigidbodyTest, RemovingWhatAFastBodyWasAboutToHitIsSafe) {
    struct Case {
        const char* name;
        // Chooses which of the two objects is created first, so that removal is tried against both
        // orders of creation.
        bool ballFirst;
        std::function<void(GameObject* ball, GameObject* target)> remove;
        /// Bullet objects left once the removal took effect.
        int objectsLeft;
    };
    const std::vector<Case> cases = {
        {"both destroyed", false,
         [](GameObject* ball, GameObject* target) {
             Object::Destroy(target);
             Object::Destroy(ball);
         },
         0},
        {"both destroyed, ball made first", true,
         [](GameObject* ball, GameObject* target) {
             Object::Destroy(ball);
             Object::Destroy(target);
         },
         0},
        {"target breaks, ball switched off", false,
         [](GameObject* ball, GameObject* target) {
             // As a breaking crate does: its body and collider go off, then the object goes.
             Body(target).SetEnabled(false);
             target->GetComponent<Collider>()->SetEnabled(false);
             Object::Destroy(target);
             ball->SetActive(false);
         },
         0},
        {"target's body goes, ball changes", false,
         [](GameObject* ball, GameObject* target) {
             // Only the body goes: the target's collider remains as a static one and the ball
             // stays, which makes the two objects expected.
             Object::Destroy(&Body(target));
             Body(ball).mass = 2.0f;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own per case, so that nothing of the last case is left in it.
        testing_support::TestWorld world;
        // The world made last is the current one, so this reaches the local world and not the
        // fixture's tw. Step() would advance tw, which is why the frames here are run on the local
        // world directly.
        Physics::SetGravity(Vector3::Zero());
        auto makeBall = [&] {
            GameObject* ball = world.Make("Ball");
            ball->transform().SetPosition({0, 0, -1.0f});
            ball->AddComponent<SphereCollider>()->radius = 0.25f;
            auto* rb = ball->AddComponent<Rigidbody>();
            rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
            return ball;
        };
        auto makeTarget = [&] {
            GameObject* target = world.Make("Target");
            target->AddComponent<BoxCollider>();
            target->AddComponent<Rigidbody>()->isKinematic = true;
            return target;
        };
        GameObject* ball = c.ballFirst ? makeBall() : nullptr;
        GameObject* target = makeTarget();
        if (!ball) ball = makeBall();
        world.RunFrames(1, k_Dt);
        // Closes 0.6 units a step on a face 0.25 away: only the predicted contact stops it short in that step.
        Body(ball).SetVelocity({0, 0, 30.0f});
        world.RunFrames(1, k_Dt);
        // Unstopped, the ball would be at -1 + 0.6 = -0.4. Being short of -0.5 proves that a
        // contact held it back, without which the removal below would test nothing.
        ASSERT_LT(ball->transform().position().z, -0.5f);
        c.remove(ball, target);
        // More than one frame is run so that the simulation also goes on after the removal has
        // taken effect.
        world.RunFrames(3, k_Dt);
        EXPECT_EQ(PhysicsWorld::Of(world.world).objectCount(), c.objectsLeft);
    }
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheirBodyAndSetItsCentre) {
    GameObject* root = tw.Make("Root");
    root->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* child = tw.Make("Child");
    child->transform().SetParent(&root->transform(), false);
    child->transform().SetLocalPosition({0, 2, 0});
    auto* box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), root->GetComponent<Rigidbody>());
    // The root has no collider of its own, so the centre is that of the child's box, 2 above the
    // root. It has to be right before the first step.
    EXPECT_TRUE(testing_support::Near(root->GetComponent<Rigidbody>()->worldCenterOfMass(), {0, 2, 0}));
    root->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Step(50);
    EXPECT_NEAR(root->transform().position().x, 1.0f, 1e-3f);
    EXPECT_TRUE(testing_support::Near(box->bounds().center, {1, 2, 0}, 1e-3f));
}

TEST_F(RigidbodyTest, ConvexMeshBodiesRestOnTheGround) {
    MakeGround();
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    GameObject* piece = tw.Make("Piece");
    piece->transform().SetPosition({0, 3, 0});
    piece->AddComponent<MeshCollider>()->sharedMesh = mesh;
    piece->AddComponent<Rigidbody>();
    // The cube drops 2.5 units, which takes about 36 steps, and has the rest of the three seconds
    // to settle with its centre half a unit above the ground.
    Step(150);
    EXPECT_NEAR(piece->transform().position().y, 0.5f, 0.05f);
}

/// Collects the names a component lists for scene data.
class NameVisitor : public FieldVisitor {
  public:
    std::vector<std::string> names;
    void Value(const char* n, bool&) override { names.push_back(n); }
    void Value(const char* n, int&) override { names.push_back(n); }
    void Value(const char* n, float&) override { names.push_back(n); }
    void Value(const char* n, double&) override { names.push_back(n); }
    void Value(const char* n, std::string&) override { names.push_back(n); }
    void Value(const char* n, Vector2&) override { names.push_back(n); }
    void Value(const char* n, Vector3&) override { names.push_back(n); }
    void Value(const char* n, Quaternion&) override { names.push_back(n); }
    void Value(const char* n, Color&) override { names.push_back(n); }
    void EnumValue(const char* n, int&, const std::vector<std::pair<std::string, int>>&) override {
        names.push_back(n);
    }
    void Reference(const char* n, ReferenceSlot&) override { names.push_back(n); }
    void Asset(const char* n, AssetSlot&) override { names.push_back(n); }
    void List(const char* n, ListSlot&) override { names.push_back(n); }
    // The function that would visit the nested fields is not called, so a record adds its own name
    // and none from inside it.
    void Record(const char* n, const std::function<void(FieldVisitor&)>&) override { names.push_back(n); }
    void Event(const char* n, PersistentEvent&) override { names.push_back(n); }
};

TEST(PhysicsTypes, AreRegisteredWithTheirSceneFields) {
    RegisterPhysicsTypes();
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "collisionDetectionMode", "sleepDelay"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "sharedMesh", "convex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The component comes straight from the registry, with no object or world around it, so
        // listing its fields must work without either. Registration has to come first, or there is
        // nothing to create by that name.
        auto component = TypeRegistry::Instance().Create(c.type);
        ASSERT_TRUE(component);
        EXPECT_STREQ(component->TypeName(), c.type);
        NameVisitor v;
        component->Fields(v);
        // Comparing whole vectors fixes the order as well as the names, so adding, renaming or
        // moving a listed field means updating the table.
        EXPECT_EQ(v.names, c.fields);
    }
}

} // namespace
} // namespace physics_test
