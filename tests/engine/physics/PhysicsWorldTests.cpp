#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

/// Holder > Carrier (kinematic body, unit box) > Part (unit box 2 to the carrier's right), and Other
/// (another kinematic body with a unit box) at x = 10. The carrier moves one unit along z every step,
/// so that each case's change meets colliders that also moved.
struct KeptLinks {
    testing_support::TestWorld tw;
    GameObject* holder = tw.Make("Holder");
    GameObject* carrier = tw.Make("Carrier");
    GameObject* part = tw.Make("Part");
    GameObject* other = tw.Make("Other");

    KeptLinks() {
        carrier->transform().SetParent(&holder->transform(), false);
        carrier->transform().SetLocalPosition({0, 3, 0});
        carrier->AddComponent<Rigidbody>()->isKinematic = true;
        carrier->AddComponent<BoxCollider>();
        part->transform().SetParent(&carrier->transform(), false);
        part->transform().SetLocalPosition({2, 0, 0});
        part->AddComponent<BoxCollider>();
        other->transform().SetPosition({10, 3, 0});
        other->AddComponent<Rigidbody>()->isKinematic = true;
        other->AddComponent<BoxCollider>();
    }
    void StepMoving(int steps) {
        for (int i = 0; i < steps; ++i) {
            carrier->transform().Translate({0, 0, 1}, Space::World);
            tw.RunFrames(1, 0.02f);
        }
    }
    Bounds BodyBox(GameObject* go) {
        Bounds b;
        EXPECT_TRUE(PhysicsWorld::Of(tw.world).BodyBounds(*go->GetComponent<Rigidbody>(), b));
        return b;
    }
};

/// What the colliders look like after the change and two more moving steps; by default as if only the
/// carrier had moved (to z = 3).
struct LinkCase {
    const char* what;
    std::function<void(KeptLinks&)> change;
    Vector3 carrierCentre{0, 3, 3}, carrierSize = Vector3::One(), partCentre{2, 3, 3}, partSize = Vector3::One();
    /// Solid colliders of the carrier's and the other body, as the box around them.
    Vector3 carrierBodyMin{-0.5f, 2.5f, 2.5f}, carrierBodyMax{2.5f, 3.5f, 3.5f};
    Vector3 otherBodyMin{9.5f, 2.5f, -0.5f}, otherBodyMax{10.5f, 3.5f, 0.5f};
};

TEST(PhysicsWorldTest, BodiesAndShapesFollowEveryChangeOfTheHierarchy) {
    const Vector3 carrierAlone{0.5f, 3.5f, 3.5f};
    const std::vector<LinkCase> cases = {
        {.what = "only moved", .change = [](KeptLinks&) {}},
        {.what = "the carrier turned a quarter about y",
         .change = [](KeptLinks& k) { k.carrier->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
         .partCentre = {0, 3, 1},
         .carrierBodyMin = {-0.5f, 2.5f, 0.5f},
         .carrierBodyMax = carrierAlone},
        {.what = "the carrier scaled",
         .change =
             [](KeptLinks& k) {
                 k.carrier->transform().SetLocalScale({2, 2, 2});
             },
         .carrierSize = {2, 2, 2},
         .partCentre = {4, 3, 3},
         .partSize = {2, 2, 2},
         .carrierBodyMin = {-1, 2, 2},
         .carrierBodyMax = {5, 4, 4}},
        // The carrier's local z was 1 when the holder grew; the two moves after it are in world units.
        {.what = "the holder scaled",
         .change =
             [](KeptLinks& k) {
                 k.holder->transform().SetLocalScale({2, 2, 2});
             },
         .carrierCentre = {0, 6, 4},
         .carrierSize = {2, 2, 2},
         .partCentre = {4, 6, 4},
         .partSize = {2, 2, 2},
         .carrierBodyMin = {-1, 5, 3},
         .carrierBodyMax = {5, 7, 5}},
        {.what = "the part taken out to the root",
         .change = [](KeptLinks& k) { k.part->transform().SetParent(nullptr); },
         .partCentre = {2, 3, 1},
         .carrierBodyMax = carrierAlone},
        {.what = "the part moved onto the other body",
         .change = [](KeptLinks& k) { k.part->transform().SetParent(&k.other->transform(), false); },
         .partCentre = {12, 3, 0},
         .carrierBodyMax = carrierAlone,
         .otherBodyMax = {12.5f, 3.5f, 0.5f}},
        {.what = "the part given a body of its own",
         .change = [](KeptLinks& k) { k.part->AddComponent<Rigidbody>()->isKinematic = true; },
         .carrierBodyMax = carrierAlone},
        // One more step with its own body, then it joins the carrier again; all one step further on.
        {.what = "the part's own body switched off again",
         .change =
             [](KeptLinks& k) {
                 k.part->AddComponent<Rigidbody>()->isKinematic = true;
                 k.StepMoving(1);
                 k.part->GetComponent<Rigidbody>()->SetEnabled(false);
             },
         .carrierCentre = {0, 3, 4},
         .partCentre = {2, 3, 4},
         .carrierBodyMin = {-0.5f, 2.5f, 3.5f},
         .carrierBodyMax = {2.5f, 3.5f, 4.5f}},
        {.what = "the carrier's body switched off and on in one frame",
         .change =
             [](KeptLinks& k) {
                 k.carrier->GetComponent<Rigidbody>()->SetEnabled(false);
                 k.carrier->GetComponent<Rigidbody>()->SetEnabled(true);
             }},
        {.what = "the carrier's box moved up on it",
         .change =
             [](KeptLinks& k) {
                 k.carrier->GetComponent<BoxCollider>()->center = {0, 1, 0};
             },
         .carrierCentre = {0, 4, 3},
         .carrierBodyMax = {2.5f, 4.5f, 3.5f}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeptLinks k;
        k.StepMoving(1);
        c.change(k);
        k.StepMoving(2);
        Bounds cb = k.carrier->GetComponent<Collider>()->bounds();
        Bounds pb = k.part->GetComponent<Collider>()->bounds();
        EXPECT_TRUE(testing_support::Near(cb.center, c.carrierCentre));
        EXPECT_TRUE(testing_support::Near(cb.size(), c.carrierSize));
        EXPECT_TRUE(testing_support::Near(pb.center, c.partCentre));
        EXPECT_TRUE(testing_support::Near(pb.size(), c.partSize));
        Bounds body = k.BodyBox(k.carrier);
        EXPECT_TRUE(testing_support::Near(body.min(), c.carrierBodyMin));
        EXPECT_TRUE(testing_support::Near(body.max(), c.carrierBodyMax));
        Bounds otherBody = k.BodyBox(k.other);
        EXPECT_TRUE(testing_support::Near(otherBody.min(), c.otherBodyMin));
        EXPECT_TRUE(testing_support::Near(otherBody.max(), c.otherBodyMax));
    }
}

} // namespace
} // namespace physics_test
