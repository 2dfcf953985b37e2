/*
 * Places colliders around known points and checks which ones a sphere query returns, by name, by
 * number or by an empty result. The tests build objects through the fixture, query at once or
 * after Step(), and compare. The timing matters: switching a collider or its object must show in
 * the very next query, while moves, scale and field changes of existing colliders are only looked
 * for after a step. The last test makes no query and reads a collider's bounds from another
 * component's Awake.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"

#include <cmath>
#include <limits>
#include <memory>

namespace physics_test {
namespace {

class OverlapSphereTest : public PhysicsTest {};

// The low three bits of the index choose the signs of x, y and z, so 0 to 7 give the eight
// corners; i = 5 gives (half, -half, half). The mesh gets no triangles, so it suits only uses that
// need the points alone, such as a convex hull.
std::shared_ptr<Mesh> CubeMesh(float half) {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    return mesh;
}

TEST_F(OverlapSphereTest, HitsAtTheRadiusAndMissesJustInside) {
    // Each shape's nearest surface is 2 units from the query centre at the origin.
    GameObject* box = MakeBox("Box", {2.5f, 0, 0}, Kind::Static);
    GameObject* sphere = tw.Make("Sphere");
    sphere->transform().SetPosition({0, 0, -3});
    sphere->AddComponent<SphereCollider>()->radius = 1.0f;
    GameObject* capsule = tw.Make("Capsule");
    capsule->transform().SetPosition({0, 5, 0});
    // The height includes the round ends: from y = 5 the capsule reaches down 6 / 2 = 3, to y = 2.
    // If the radius came on top, the lowest point would be 1.5 and the query with 1.999 would hit.
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 6.0f;
    cap->direction = 1;
    GameObject* rotated = tw.Make("Rotated");
    // Turned by 45 degrees, the unit box reaches half its diagonal, about 0.707, towards the
    // origin. Its centre at x = -2.707 therefore puts the nearest edge at -2.
    rotated->transform().SetPosition({-2.0f - 0.5f * std::sqrt(2.0f), 0, 0});
    rotated->transform().SetRotation(Quaternion::Euler(0, 0, 45));
    rotated->AddComponent<BoxCollider>();

    struct Case {
        GameObject* target;
        float hit;
        float miss;
    };
    // The rotated corner lies at 2 only up to float rounding of sqrt(2).
    const Case cases[] = {
        {box, 2.0f, 1.999f}, {sphere, 2.0f, 1.999f}, {capsule, 2.0f, 1.999f}, {rotated, 2.0001f, 1.999f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->name());
        // All four shapes lie at the same distance, so the others are switched off to leave one
        // possible answer. No step follows, so the query must respect the switch straight away.
        for (GameObject* other : {box, sphere, capsule, rotated})
            other->SetActive(other == c.target);
        EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), c.hit)), (std::vector<std::string>{c.target->name()}));
        EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), c.miss).empty());
    }
}

TEST_F(OverlapSphereTest, ConvexMeshIsQueriedByItsHull) {
    GameObject* go = tw.Make("Hull");
    go->transform().SetPosition({3, 0, 0});
    go->AddComponent<MeshCollider>()->sharedMesh = CubeMesh(0.5f);
    // The hull's near face is at 3 - 0.5 = 2.5, between the two radii tried.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 2.6f)), (std::vector<std::string>{"Hull"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 2.4f).empty());
    // Inside the hull.
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.0f).size(), 1u);
}

// The names are created in reverse alphabetical order, so a result sorted by name would fail. Each
// box has a face through the origin and is within reach of the small sphere.
TEST_F(OverlapSphereTest, IncludesTriggersHonoursTheMaskAndKeepsCreationOrder) {
    MakeBox("C", {0.5f, 0, 0}, Kind::Static);
    GameObject* b = MakeBox("B", {-0.5f, 0, 0}, Kind::Static, true);
    GameObject* a = MakeBox("A", {0, 0.5f, 0}, Kind::Dynamic);
    Body(a).useGravity = false;
    b->SetLayer(8);
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 0.1f)), (std::vector<std::string>{"C", "B", "A"}));
    Step();
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 0.1f)), (std::vector<std::string>{"C", "B", "A"}));
    // B is both the trigger and the only object on layer 8, so the mask and its complement split
    // the three boxes without overlap.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 0.1f, LayerMask::GetMask({8}))),
              (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 0.1f, ~LayerMask::GetMask({8}))),
              (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f, LayerMask::Nothing()).empty());
}

TEST_F(OverlapSphereTest, SeesEnablingAndDisablingAtOnceAndMovesAfterTheStep) {
    GameObject* box = MakeBox("Box", {0, 0, 0}, Kind::Static);
    Step();
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).empty());
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size(), 1u);
    box->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).empty());
    box->SetActive(true);
    box->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).empty());
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.1f).size(), 1u);
    // A collider made during the frame is found before any step, where its object stands.
    MakeBox("Fresh", {20, 0, 0}, Kind::Dynamic);
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 0}, 0.1f)), (std::vector<std::string>{"Fresh"}));
}

TEST_F(OverlapSphereTest, BadQueriesFindNothing) {
    MakeBox("Box", {0, 0, 0}, Kind::Static);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), -1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({std::nanf(""), 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), std::numeric_limits<float>::infinity()).empty());
    // The vector starts longer than the result. It must end with size 1, so the call has to drop
    // the leftover entry as well as return the count.
    std::vector<Collider*> reused{nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::Zero(), 0.5f, reused), 1);
    EXPECT_EQ(reused.size(), 1u);
}

TEST_F(OverlapSphereTest, ScaleAndFieldChangesTakeEffectAtTheNextStep) {
    GameObject* box = MakeBox("Box", {0, 0, 0}, Kind::Static);
    EXPECT_TRUE(testing_support::Near(box->GetComponent<Collider>()->bounds().size(), Vector3::One()));
    box->transform().SetLocalScale({2, 1, 1});
    box->GetComponent<BoxCollider>()->center = {0, 1, 0};
    Step();
    Bounds b = box->GetComponent<Collider>()->bounds();
    EXPECT_TRUE(testing_support::Near(b.size(), {2, 1, 1}));
    EXPECT_TRUE(testing_support::Near(b.center, {0, 1, 0}));
    // The sphere spans x from 0.85 to 0.95, beyond the unscaled half width of 0.5, and sits at the
    // moved centre's height. It hits only if both the scale and the new centre were taken over.
    EXPECT_EQ(Physics::OverlapSphere({0.9f, 1, 0}, 0.05f).size(), 1u);
    box->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(box->GetComponent<Collider>()->bounds().size(), Vector3::Zero());
}

TEST_F(OverlapSphereTest, MeshWithoutVerticesIsReportedAndIgnored) {
    GameObject* go = tw.Make("Empty");
    go->AddComponent<MeshCollider>()->sharedMesh = std::make_shared<Mesh>();
    // Three steps but one expected error: the empty mesh must be reported once, not again at every
    // step.
    Step(3);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Empty"), std::string::npos);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 1.0f).empty());
    // Giving it a mesh later brings it in.
    go->GetComponent<MeshCollider>()->sharedMesh = CubeMesh(0.5f);
    Step();
    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size(), 1u);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

/// Reads another object's collider box in its Awake.
class BoundsProbe : public Component {
  public:
    Ref<BoxCollider> target;
    Bounds seen;
    void Awake() override {
        if (target) seen = target->bounds();
    }
};

TEST_F(OverlapSphereTest, BoundsAreKnownToAwakeCallsOfTheSameBatch) {
    BoundsProbe* probe = nullptr;
    {
        // The probe gets its target only after AddComponent returns, so its Awake has to wait for
        // the end of this scope; run earlier, it would find no target and leave seen at its
        // default. No frame runs before the checks, so the bounds must come from the transform and
        // size without a step.
        World::AwakeBatch batch(tw.world);
        probe = tw.Make("Manager")->AddComponent<BoundsProbe>();
        GameObject* terrain = tw.Make("Terrain");
        terrain->transform().SetPosition({0, -0.5f, 250});
        auto* box = terrain->AddComponent<BoxCollider>();
        box->size = {10, 1, 500};
        probe->target = box;
    }
    EXPECT_TRUE(testing_support::Near(probe->seen.size(), {10, 1, 500}, 1e-3f));
    EXPECT_TRUE(testing_support::Near(probe->seen.center, {0, -0.5f, 250}, 1e-3f));
}

} // namespace
} // namespace physics_test
