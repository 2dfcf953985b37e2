/*
 * Checks which pairs of colliders report trigger or collision callbacks, how often, and with what
 * data. Tests build boxes of a given Kind, step the simulation and read what the recorder on an
 * object has noted. First come the rules by body kind, then contacts that start again, collision
 * data and colliders on child objects. The later tests destroy or change objects inside callbacks,
 * where a contact already found must still reach both sides, and the last ones cover ignored
 * layers.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/World.h"

#include <algorithm>

namespace physics_test {
namespace {

// Two boxes, whether they are triggers, and which kind of callback both sides should hear.
struct PairCase {
    Kind a;
    bool triggerA;
    Kind b;
    bool triggerB;
    bool expectTrigger;
    bool expectCollision;
};

// Gives text such as 'Kinematic solid vs Static trigger' in form, so a failure names its row of
// the table.
std::string CaseName(const PairCase& c) {
    return std::string(KindName(c.a)) + (c.triggerA ? " trigger" : " solid") + " vs " + KindName(c.b) +
           (c.triggerB ? " trigger" : " solid");
}

class ContactRules : public PhysicsTest {};

TEST_F(ContactRules, EnterCallbacksFollowTheBodyAndTriggerRules) {
    // A trigger pair reports when at least one side is Kinematic or Dynamic, so two Static boxes
    // stay silent. A solid pair reports a collision when at least one side is Dynamic, so
    // Kinematic against Static or Kinematic gives nothing. No row expects both.
    const PairCase cases[] = {
        {Kind::Static, false, Kind::Static, true, false, false},
        {Kind::Static, true, Kind::Static, true, false, false},
        {Kind::Kinematic, false, Kind::Static, true, true, false},
        {Kind::Kinematic, true, Kind::Static, false, true, false},
        {Kind::Kinematic, false, Kind::Kinematic, true, true, false},
        {Kind::Kinematic, true, Kind::Static, true, true, false},
        {Kind::Dynamic, false, Kind::Static, true, true, false},
        {Kind::Dynamic, true, Kind::Dynamic, false, true, false},
        {Kind::Kinematic, false, Kind::Static, false, false, false},
        {Kind::Kinematic, false, Kind::Kinematic, false, false, false},
        {Kind::Dynamic, false, Kind::Static, false, false, true},
        {Kind::Dynamic, false, Kind::Kinematic, false, false, true},
        {Kind::Dynamic, false, Kind::Dynamic, false, false, true},
    };
    int index = 0;
    for (const PairCase& c : cases) {
        SCOPED_TRACE(CaseName(c));
        // Each case far from the others, overlapping from the start, without gravity.
        Physics::SetGravity(Vector3::Zero());
        float x = 10.0f * static_cast<float>(index++);
        GameObject* a = MakeBox("A", {x, 0, 0}, c.a, c.triggerA);
        GameObject* b = MakeBox("B", {x + 0.5f, 0, 0}, c.b, c.triggerB);
        // Three steps with a lasting overlap show that the enter callback comes once and is not
        // repeated.
        Step(3);
        for (GameObject* go : {a, b}) {
            EXPECT_EQ(Rec(go).triggers.size(), c.expectTrigger ? 1u : 0u) << go->name();
            EXPECT_EQ(Rec(go).collisions.size(), c.expectCollision ? 1u : 0u) << go->name();
        }
        if (c.expectTrigger) {
            // The recorder notes the name of the other object, so the two sides hold each other's
            // names.
            EXPECT_EQ(Rec(a).triggers[0], "B");
            EXPECT_EQ(Rec(b).triggers[0], "A");
        }
        // Removed at once, so that bodies of earlier rows are gone before the next row is stepped.
        tw.world.DestroyImmediate(a);
        tw.world.DestroyImmediate(b);
    }
}

TEST_F(ContactRules, TriggerEntersOncePerContactStartAndAgainAfterLeaving) {
    GameObject* trigger = MakeBox("Trigger", {0, 0, 0}, Kind::Static, true);
    GameObject* runner = MakeBox("Runner", {-3, 0, 0}, Kind::Kinematic);
    // The runner is placed once per step. It enters at -0.5, stays inside up to 0.4, is away for
    // two steps at 3, and enters again at 0.3, which gives the counts 1 and then 2.
    const float path[] = {-3.0f, -0.5f, 0.0f, 0.2f, 0.4f, 3.0f, 3.0f, 0.3f, 0.1f};
    std::vector<size_t> counts;
    for (float x : path) {
        runner->transform().SetPosition({x, 0, 0});
        Step();
        counts.push_back(Rec(trigger).triggers.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(Rec(runner).triggers.size(), 2u);
}

TEST_F(ContactRules, DisablingAndEnablingAColliderStartsANewContact) {
    GameObject* trigger = MakeBox("Trigger", {0, 0, 0}, Kind::Static, true);
    GameObject* runner = MakeBox("Runner", {0.2f, 0, 0}, Kind::Kinematic);
    Step(2);
    ASSERT_EQ(Rec(trigger).triggers.size(), 1u);
    auto* box = runner->GetComponent<BoxCollider>();
    // Switching the collider off ends the contact. Switching it on again counts as a new one
    // although neither object has moved.
    box->SetEnabled(false);
    Step(2);
    EXPECT_EQ(Rec(trigger).triggers.size(), 1u);
    box->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Rec(trigger).triggers.size(), 2u);
}

TEST_F(ContactRules, DynamicBodyLandingReportsOneCollisionWithVelocityAndPoints) {
    GameObject* ground = MakeGround();
    GameObject* box = MakeBox("Box", {0, 2, 0}, Kind::Dynamic);
    Step(150);
    // The box goes on resting on the ground after it lands, and that must not add further entries.
    ASSERT_EQ(Rec(box).collisions.size(), 1u);
    ASSERT_EQ(Rec(ground).collisions.size(), 1u);
    const Collision& c = Rec(box).collisions[0];
    // A Collision describes the other side: the box is told about the ground, which has no
    // Rigidbody.
    EXPECT_EQ(c.collider.Get(), ground->GetComponent<Collider>());
    EXPECT_EQ(c.gameObject.Get(), ground);
    EXPECT_FALSE(c.rigidbody);
    // Fell about 1.5 units: about sqrt(2 g h) = 5.4 units per second, seen upwards from the box.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.3f);
    ASSERT_GT(c.contactCount(), 0);
    // Normals point towards the object that hears the collision, so the box sees them upwards.
    // thisCollider is the listener's own collider and otherCollider the one it met.
    for (const ContactPoint& p : c.contacts) {
        EXPECT_TRUE(testing_support::Near(p.normal, Vector3::Up(), 1e-3f));
        EXPECT_NEAR(p.point.y, 0.0f, 0.15f);
        EXPECT_EQ(p.thisCollider.Get(), box->GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider.Get(), ground->GetComponent<Collider>());
    }
    // The ground hears the same hit from its side: the rigidbody is the box's, and velocity and
    // normal have the opposite sign.
    const Collision& g = Rec(ground).collisions[0];
    EXPECT_EQ(g.rigidbody.Get(), &Body(box));
    EXPECT_NEAR(g.relativeVelocity.y, -5.4f, 0.3f);
    EXPECT_TRUE(testing_support::Near(g.contacts[0].normal, Vector3::Down(), 1e-3f));
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactRules, RelativeVelocityIsTheApproachSpeedBeforeTheHit) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* wall = MakeBox("Wall", {3, 0, 0}, Kind::Static);
    GameObject* box = MakeBox("Box", {0, 0, 0}, Kind::Dynamic);
    Body(box).SetVelocity({2, 0, 0});
    Step(100);
    ASSERT_EQ(Rec(box).collisions.size(), 1u);
    // The value is the other side's velocity less one's own, taken before the hit stops the box: 0
    // - 2 = -2 for the box and 2 - 0 = 2 for the wall.
    EXPECT_TRUE(testing_support::Near(Rec(box).collisions[0].relativeVelocity, {-2, 0, 0}, 1e-4f));
    EXPECT_TRUE(testing_support::Near(Rec(wall).collisions[0].relativeVelocity, {2, 0, 0}, 1e-4f));
    // The wall's near face is at 3 - 0.5 = 2.5 and the box is half a unit deep, so it should stop
    // near 2.0. The rest is room for slight overlap.
    EXPECT_LT(box->transform().position().x, 2.05f);
}

TEST_F(ContactRules, ChildCollidersReportToTheirObjectAndToTheBodyObject) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* trigger = MakeBox("Trigger", {0, 0, 0}, Kind::Static, true);
    GameObject* root = tw.Make("Root");
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<ContactRecorder>();
    // The sphere sits one unit beside the root, so it starts at x = 6, clear of the trigger at 0.
    root->transform().SetPosition({5, 0, 0});
    GameObject* child = tw.Make("Child");
    child->transform().SetParent(&root->transform(), false);
    child->transform().SetLocalPosition({1, 0, 0});
    child->AddComponent<SphereCollider>();
    child->AddComponent<ContactRecorder>();
    Step();
    EXPECT_EQ(Rec(trigger).triggers.size(), 0u);
    // Places the root at -1 and with it the sphere at 0, in the middle of the trigger.
    root->transform().SetPosition({-1, 0, 0});
    Step();
    // The trigger is told about the object that holds the collider, and just once, although both
    // the child and the root hear the contact.
    EXPECT_EQ(Rec(trigger).triggers, (std::vector<std::string>{"Child"}));
    EXPECT_EQ(Rec(child).triggers, (std::vector<std::string>{"Trigger"}));
    EXPECT_EQ(Rec(root).triggers, (std::vector<std::string>{"Trigger"}));
}

TEST_F(ContactRules, CompoundChildrenAreTellApartInCollisions) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* wall = MakeBox("Wall", {4, 0, 0}, Kind::Static);
    GameObject* root = tw.Make("Root");
    auto* rb = root->AddComponent<Rigidbody>();
    root->AddComponent<BoxCollider>();
    root->AddComponent<ContactRecorder>();
    GameObject* nose = tw.Make("Nose");
    nose->transform().SetParent(&root->transform(), false);
    // The nose reaches to 1.25 from the root and the root's own box to 0.5, so the nose meets the
    // wall first.
    nose->transform().SetLocalPosition({1, 0, 0});
    nose->AddComponent<SphereCollider>()->radius = 0.25f;
    rb->SetVelocity({2, 0, 0});
    Step(60);
    ASSERT_EQ(Rec(wall).collisions.size(), 1u);
    // The wall gets the child that was hit and not the object that holds the body.
    EXPECT_EQ(Rec(wall).collisions[0].collider.Get(), nose->GetComponent<Collider>());
    EXPECT_EQ(Rec(wall).collisions[0].gameObject.Get(), nose);
    ASSERT_EQ(Rec(root).collisions.size(), 1u);
    // The root hears the collision through its body, and thisCollider tells it which of its parts
    // was struck.
    EXPECT_EQ(Rec(root).collisions[0].contacts[0].thisCollider.Get(), nose->GetComponent<Collider>());
}

TEST_F(ContactRules, TriggersRideOnTheirDynamicBody) {
    GameObject* ground = MakeGround();
    GameObject* body = tw.Make("Body");
    body->transform().SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<ContactRecorder>();
    GameObject* sensor = tw.Make("Sensor");
    sensor->transform().SetParent(&body->transform(), false);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.5f;
    // The sensor has not reached the ground yet, so the enter seen later comes from the fall and
    // not from the start position.
    Step(30);
    EXPECT_TRUE(Rec(ground).triggers.empty());
    Step(60);
    // The body has no solid collider: it falls on through the ground, its sensor reporting once.
    EXPECT_LT(body->transform().position().y, -1.0f);
    // The ground names the child that holds the sensor, while the body's own object hears of the
    // ground, as with other child colliders.
    EXPECT_EQ(Rec(ground).triggers, (std::vector<std::string>{"Sensor"}));
    EXPECT_EQ(Rec(body).triggers, (std::vector<std::string>{"Ground"}));
    EXPECT_TRUE(Rec(ground).collisions.empty());
}

TEST_F(ContactRules, ReparentedCollidersJoinTheirNewBodyAtTheNextStep) {
    MakeGround();
    GameObject* root = tw.Make("Root");
    root->transform().SetPosition({0, 3, 0});
    root->AddComponent<Rigidbody>();
    // Has a collider but no body of its own, so it can become part of the root's body later.
    GameObject* part = MakeBox("Part", {5, 3, 0}, Kind::Static);
    Step();
    EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // Passing false keeps the local position (5, 3, 0), which is now counted from the root, so the
    // part jumps upwards with it.
    part->transform().SetParent(&root->transform(), false);
    // attachedRigidbody() follows the hierarchy at once, without a step in between.
    EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    Step(120);
    // It now carries the body down onto the ground (kept its local placement, 3 above the root).
    EXPECT_NEAR(part->transform().position().y, 0.5f, 0.05f);
    // The part comes to rest at 0.5 and sits 3 above the root, so the root ends at 0.5 - 3 = -2.5.
    EXPECT_NEAR(root->transform().position().y, -2.5f, 0.05f);
    EXPECT_EQ(Rec(part).collisions.size(), 1u);
}

TEST_F(ContactRules, BodyDestroyedInItsOwnCallbackStillHearsTheRestOfItsStep) {
    Physics::SetGravity(Vector3::Zero());
    // The walls reach in to -0.2 and 0.2 and the ball covers -0.5 to 0.5, so it overlaps both from
    // the first step.
    GameObject* left = MakeBox("Left", {-0.7f, 0, 0}, Kind::Static);
    GameObject* right = MakeBox("Right", {0.7f, 0, 0}, Kind::Static);
    GameObject* ball = MakeBox("Ball", {0, 0, 0}, Kind::Dynamic);
    // A Ref turns false once its object is gone, which lets the test ask about the ball without
    // touching a dead pointer.
    Ref<GameObject> ballRef(ball);
    int ballHits = 0;
    Rec(ball).onCollision = [&ballHits](ContactRecorder& self, const Collision&) {
        ++ballHits;
        // Destroy() takes effect at the end of the frame, so the ball is still there when the
        // second wall's contact is delivered.
        Object::Destroy(&self.gameObject());
    };
    Step();
    EXPECT_FALSE(ballRef);
    // Both walls were touched in the same step: every contact of it reached both sides.
    EXPECT_EQ(ballHits, 2);
    EXPECT_EQ(Rec(left).collisions.size(), 1u);
    EXPECT_EQ(Rec(right).collisions.size(), 1u);
    // The ball is gone, so further steps must not add to what the walls have heard.
    Step(5);
    EXPECT_EQ(Rec(left).collisions.size(), 1u);
    EXPECT_EQ(Rec(right).collisions.size(), 1u);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(ContactRules, SideDestroyedByTheOtherSidesCallbackHearsTheSameContactInEitherOrder) {
    Physics::SetGravity(Vector3::Zero());
    // Which side of a pair is called first follows the order the bodies joined the simulation.
    std::vector<std::string> orders;
    // Runs the same scene twice and swaps just the order of creation, so the target is once the
    // second and once the first to be called.
    for (bool targetFirst : {false, true}) {
        SCOPED_TRACE(targetFirst ? "target joined first" : "shooter joined first");
        std::vector<std::string> calls;
        GameObject* target = nullptr;
        GameObject* shooter = nullptr;
        float x = targetFirst ? 10.0f : 0.0f;
        if (targetFirst) target = MakeBox("Target", {x, 0, 0}, Kind::Kinematic);
        shooter = MakeBox("Shooter", {x + 0.6f, 0, 0}, Kind::Dynamic);
        if (!targetFirst) target = MakeBox("Target", {x, 0, 0}, Kind::Kinematic);
        Ref<GameObject> targetRef(target);
        Rec(target).onCollision = [&calls](ContactRecorder&, const Collision&) { calls.push_back("Target"); };
        // The shooter breaks the target: collider off, object destroyed at the end of the frame.
        Rec(shooter).onCollision = [&calls](ContactRecorder&, const Collision& c) {
            calls.push_back("Shooter");
            // Makes it hard on purpose: when the shooter is called first, the target's collider is
            // already off as its own callback comes due. The contact was found before that and
            // must still be delivered.
            c.collider->SetEnabled(false);
            Object::Destroy(c.gameObject.Get());
        };
        Step();
        EXPECT_EQ(calls.size(), 2u);
        // With two calls in total, exactly one for the target means the shooter also had exactly
        // one.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Target"), 1);
        EXPECT_FALSE(targetRef);
        // Keeps who was called first, to prove after the loop that the two passes really differed.
        orders.push_back(calls.empty() ? "" : calls.front());
        Step(3);
        EXPECT_EQ(calls.size(), 2u);
        // The shooter's callback refers to this pass's calls list, so the shooter has to go before
        // the list does.
        tw.world.DestroyImmediate(shooter);
    }
    // Both callback orders were exercised.
    EXPECT_EQ(orders, (std::vector<std::string>{"Shooter", "Target"}));
}

TEST_F(ContactRules, ObjectsDestroyedBeforeAStepTakeNoPartInIt) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* wall = MakeBox("Wall", {0, 0, 0}, Kind::Static);
    // Placed 0.6 from the wall, the box overlaps it and would collide in the first step if it
    // still took part.
    GameObject* box = MakeBox("Box", {0.6f, 0, 0}, Kind::Dynamic);
    // Destroyed in this frame's update, before the frame's two fixed steps.
    Object::Destroy(box);
    tw.world.RunFrame(2 * k_Dt);
    EXPECT_TRUE(Rec(wall).collisions.empty());
}

TEST_F(ContactRules, ComponentsAddedOrRemovedInACallbackAreSafe) {
    GameObject* trigger = MakeBox("Trigger", {0, 0, 0}, Kind::Static, true);
    auto* second = trigger->AddComponent<ContactRecorder>();
    // The callback keeps a copy of this Ref and not a raw pointer, so it can tell later whether
    // the second recorder still exists.
    Ref<ContactRecorder> secondRef(second);
    Rec(trigger).onTrigger = [secondRef](ContactRecorder& self, Collider&) {
        // When the trigger is entered again the second recorder is gone, and this keeps the
        // callback from adding yet another one.
        if (!secondRef) return;
        self.gameObject().AddComponent<ContactRecorder>();
        Object::Destroy(secondRef.Get());
    };
    GameObject* runner = MakeBox("Runner", {0.3f, 0, 0}, Kind::Kinematic);
    Step(3);
    EXPECT_EQ(Rec(trigger).triggers.size(), 1u);
    EXPECT_FALSE(secondRef);
    // The recorder added during the callback only hears later contacts.
    auto recorders = trigger->GetComponents<ContactRecorder>();
    // The first recorder and the one added in the callback remain; the second was destroyed.
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_TRUE(recorders[1]->triggers.empty());
    // Takes the runner out for one step and back in, which starts a new contact that the added
    // recorder can hear.
    runner->transform().SetPosition({5, 0, 0});
    Step();
    runner->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(recorders[1]->triggers.size(), 1u);
}

TEST_F(ContactRules, IgnoredLayersNeitherCollideNorTrigger) {
    GameObject* ground = MakeGround();
    ground->SetLayer(9);
    GameObject* box = MakeBox("Box", {0, 1, 0}, Kind::Dynamic);
    box->SetLayer(8);
    GameObject* trigger = MakeBox("Trigger", {10, 0, 0}, Kind::Static, true);
    trigger->SetLayer(9);
    GameObject* runner = MakeBox("Runner", {10.2f, 0, 0}, Kind::Kinematic);
    runner->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    // The order of the two layers does not matter: the pair set as 8, 9 is found as 9, 8.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(30);
    // A box held by the ground would rest at 0.5, so a height below -0.5 shows that it fell
    // through.
    EXPECT_LT(box->transform().position().y, -0.5f);
    EXPECT_TRUE(Rec(box).collisions.empty());
    EXPECT_TRUE(Rec(trigger).triggers.empty());
    // Moving the runner to a layer that collides starts the contact at the next step.
    runner->SetLayer(0);
    Step();
    EXPECT_EQ(Rec(trigger).triggers.size(), 1u);
    // Passing false lifts the rule for the pair again.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(ContactRules, LayersOutsideTheRangeAreRefusedWithAnError) {
    // One layer out of range is enough to refuse the call: 3 is valid, 32 is not. The error is
    // counted before the query below, so this call alone accounts for it.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
}

} // namespace
} // namespace physics_test
