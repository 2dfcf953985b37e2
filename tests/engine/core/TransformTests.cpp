/*
 * Checks Euler order, local and world placement, parenting, change stamps and the cached inverse
 * of the engine's Transform, with values small enough to work out by hand. The hierarchy tests
 * build a TestWorld, make objects in it, move or reparent them, and read the placement back
 * through the parent chain. Stamps and flags are read before a step and compared after it, so the
 * order of statements within a test matters. Hand-worked results are compared through Near, while
 * tests that claim exactness use EXPECT_EQ.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Transform.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <functional>
#include <vector>

using namespace engine;
using testing_support::Near;
using testing_support::TestWorld;

namespace {

TEST(Euler, AppliedZThenXThenY) {
    // With z then x then y, a forward vector first ignores z, then pitches down, then turns right.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // Forward (0,0,1) lies on the z axis, pitches by 90 to (0,-1,0), and then sits on the y axis,
    // so the final turn leaves it alone. Turning first would give a different vector.
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3(0, -1, 0)));
    // Right (1,0,0) rolls by 90 to (0,1,0), which the turn about y cannot move. With y applied
    // first it would end at (0,0,-1), so this pins z before y.
    Quaternion zx = Quaternion::Euler(0, 90, 90);
    EXPECT_TRUE(Near(zx * Vector3::Right(), Vector3(0, 1, 0)));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3(1, 0, 0)));
    // In a quaternion product the rightmost factor acts first, so this spells out z, then x, then
    // y.
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30),
                     Quaternion::Euler(0, 20, 0) * Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 30)));
}

TEST(Euler, RoundTripsThroughEulerAngles) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 0, 0}, {45, 270, 5}, {350, 10, 180}, {89, 30, 0}, {0, 180, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        // Rotations are compared, not angles, because different angle triples can describe the
        // same rotation and the one returned need not be the one put in.
        EXPECT_TRUE(Near(Quaternion::Euler(back), q)) << e.x << "," << e.y << "," << e.z;
        // Angles come back unsigned: an x of 350 must not return as -10.
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
}

TEST(TransformMaths, WorldAndLocalRoundTrip) {
    TestWorld t;
    GameObject* parent = t.Make("p");
    GameObject* child = t.Make("c");
    parent->transform().SetLocalPosition({1, 2, 3});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    // The parent scales (0,0,1) to (0,0,2), turns it to (2,0,0) and adds its own (1,2,3), giving
    // (3,2,3). Any other order of scale, turn and move would miss this value.
    EXPECT_TRUE(Near(child->transform().position(), {3, 2, 3}));
    EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->transform().lossyScale(), {2, 2, 2}));
    // A world position given to a child has to be converted through the parent's scale, turn and
    // position before it is stored, and reading it back runs the opposite way.
    child->transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(child->transform().position(), {5, 5, 5}));
    Vector3 p{0.5f, -1, 4};
    EXPECT_TRUE(Near(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(p)), p));
}

TEST(TransformMaths, ReparentKeepingOrNotKeepingWorldPlacement) {
    TestWorld t;
    GameObject* parent = t.Make("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    GameObject* a = t.Make("a");
    a->transform().SetPosition({1, 1, 1});
    // With true the world placement is kept and the local one recomputed: (1,1,1) minus (10,0,0)
    // is (-9,1,1), and undoing the half turn about y gives (9,1,-1).
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(Near(a->transform().position(), {1, 1, 1}));
    EXPECT_TRUE(Near(a->transform().localPosition(), {9, 1, -1}));

    GameObject* b = t.Make("b");
    b->transform().SetPosition({1, 1, 1});
    // With false the local values stay and the world placement moves: (1,1,1) turned by 180 about
    // y is (-1,1,-1), plus (10,0,0) gives (9,1,-1).
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(Near(b->transform().localPosition(), {1, 1, 1}));
    EXPECT_TRUE(Near(b->transform().position(), {9, 1, -1}));

    // A null parent makes the object a root again. The parent must also drop it from its list,
    // which leaves b as the one child.
    a->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Near(a->transform().position(), {1, 1, 1}));
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST(TransformMaths, CannotParentUnderOwnDescendant) {
    TestWorld t;
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    b->transform().SetParent(&a->transform());
    // Accepting this would close a loop between a and b, and a walk up the parents would never
    // end. The call must leave a as a root and log exactly one error.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST(TransformMaths, RotateInSelfAndWorldSpace) {
    TestWorld t;
    GameObject* go = t.Make();
    Transform& tr = go->transform();
    // The roll leaves forward on the z axis but tips up over to (-1,0,0), so turning about the
    // object's own up and about the world's up give different results.
    tr.SetRotation(Quaternion::Euler(0, 0, 90)); // right now points up
    tr.Rotate({0, 90, 0}, Space::Self);          // about its own up (world -x)
    // A self-space turn multiplies on the right: the turn takes forward to (1,0,0), and the roll
    // then lifts that to (0,1,0).
    EXPECT_TRUE(Near(tr.forward(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0) * Vector3::Forward()));
    tr.SetRotation(Quaternion::Euler(0, 0, 90));
    // A world-space turn multiplies on the left. The roll leaves forward at (0,0,1), and the turn
    // then takes it to (1,0,0).
    tr.Rotate({0, 90, 0}, Space::World);
    EXPECT_TRUE(Near(tr.forward(), {1, 0, 0}));
}

TEST(TransformMaths, LookAtAndHasChanged) {
    TestWorld t;
    GameObject* go = t.Make();
    Transform& tr = go->transform();
    tr.hasChanged = false;
    tr.SetPosition({0, 0, 0});
    EXPECT_TRUE(tr.hasChanged);
    // The argument is a point to face, not a direction: seen from the origin, (0,0,-5) gives the
    // unit forward (0,0,-1).
    tr.LookAt(Vector3{0, 0, -5});
    EXPECT_TRUE(Near(tr.forward(), {0, 0, -1}));
    tr.LookAt(Vector3{3, 0, 0});
    EXPECT_TRUE(Near(tr.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(tr.up(), {0, 1, 0}));

    GameObject* child = t.Make();
    child->transform().SetParent(&tr);
    child->transform().hasChanged = false;
    // Taken after SetParent, so that the growth checked below can come only from the parent's
    // move. The child itself is not touched in between.
    uint64_t stamp = child->transform().changeStamp();
    tr.Translate({1, 0, 0}, Space::World);
    EXPECT_TRUE(child->transform().hasChanged);
    EXPECT_GT(child->transform().changeStamp(), stamp);
}

TEST(TransformMaths, TheParentStampMovesWithReparentingOnlyAndReachesTheWholeSubtree) {
    TestWorld t;
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    GameObject* child = t.Make("child");
    GameObject* grandchild = t.Make("grandchild");
    child->transform().SetParent(&a->transform());
    grandchild->transform().SetParent(&child->transform());
    // Both stamps are read once the hierarchy stands, since building it moves them too.
    uint64_t childStamp = child->transform().parentStamp();
    uint64_t grandStamp = grandchild->transform().parentStamp();
    // Moves are not hierarchy changes.
    a->transform().Translate({1, 0, 0});
    child->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(child->transform().parentStamp(), childStamp);
    EXPECT_EQ(grandchild->transform().parentStamp(), grandStamp);
    // A new parent above them: both see it; the object that kept its parent does not.
    uint64_t aStamp = a->transform().parentStamp();
    child->transform().SetParent(&b->transform());
    EXPECT_GT(child->transform().parentStamp(), childStamp);
    EXPECT_GT(grandchild->transform().parentStamp(), grandStamp);
    EXPECT_EQ(a->transform().parentStamp(), aStamp);
    // The same parent again is no change.
    grandStamp = grandchild->transform().parentStamp();
    child->transform().SetParent(&b->transform());
    EXPECT_EQ(grandchild->transform().parentStamp(), grandStamp);
    // A replaced transform continues past the old one's stamp, and so do the children it takes over.
    uint64_t old = child->transform().parentStamp();
    // Adds nothing to Transform, so whatever changes is due to the replacement itself. The test
    // asks child for its transform again after the swap and holds no reference across it.
    struct Derived : Transform {};
    child->UseTransform<Derived>();
    EXPECT_GT(child->transform().parentStamp(), old);
    // grandStamp was still current after the repeated SetParent, so this growth comes from the
    // replacement alone.
    EXPECT_GT(grandchild->transform().parentStamp(), grandStamp);
}

TEST(TransformMaths, ADerivedTransformHearsItsOwnMovesAndNewParentsButNotItsAncestorsMoves) {
    // Counts calls of the hook, so that both a missed call and a doubled one show up.
    struct Counting : Transform {
        int heard = 0;
        void OnPlacementChanged() override { ++heard; }
    };
    TestWorld t;
    GameObject* parent = t.Make("parent");
    GameObject* other = t.Make("other");
    GameObject* child = t.Make("child");
    auto& c = child->UseTransform<Counting>();
    // Starts the count after the swap, so calls made while the transform was being installed do
    // not matter.
    c.heard = 0;
    c.SetParent(&parent->transform());
    EXPECT_EQ(c.heard, 1);
    parent->transform().Translate({1, 0, 0});
    c.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    c.SetLocalScale({2, 2, 2});
    // Still the one call from SetParent: the parent's move and the object's own local turn and
    // scale do not call the hook.
    EXPECT_EQ(c.heard, 1);
    c.SetPosition({3, 0, 0});
    c.SetParent(&other->transform(), false);
    // One call for the first parent, one for SetPosition and one for the second parent make three.
    // Reparenting counts even when the local placement is kept.
    EXPECT_EQ(c.heard, 3);
}

TEST(TransformMaths, FindChildrenAndSiblingOrder) {
    TestWorld t;
    GameObject* root = t.Make("root");
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    a->transform().SetParent(&root->transform());
    b->transform().SetParent(&root->transform());
    EXPECT_EQ(root->transform().Find("b"), &b->transform());
    EXPECT_EQ(root->transform().GetChild(0), &a->transform());
    // Moving b to the front pushes a from index 0 to 1.
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // With two children, index 5 is out of range and yields null.
    EXPECT_EQ(root->transform().GetChild(5), nullptr);
}

TEST(TransformMaths, PositionAndRotationTogetherEqualRotationThenPositionExactly) {
    TestWorld t;
    GameObject* parent = t.Make("parent");
    // Uneven values under a turned, unevenly scaled parent make rounding visible, so a different
    // order of arithmetic in the combined setter would show in the last bits.
    parent->transform().SetPosition({3.1f, -2.7f, 11.3f});
    parent->transform().SetRotation(Quaternion::Euler(17.0f, -33.0f, 71.0f));
    parent->transform().SetLocalScale({1.5f, 0.7f, 2.25f});
    GameObject* together = t.Make("together");
    GameObject* apart = t.Make("apart");
    together->transform().SetParent(&parent->transform());
    apart->transform().SetParent(&parent->transform());
    const Vector3 p{-4.25f, 9.5f, 0.125f};
    const Quaternion q = Quaternion::Euler(-12.5f, 140.0f, 3.0f);
    together->transform().SetPositionAndRotation(p, q);
    apart->transform().SetRotation(q);
    apart->transform().SetPosition(p);
    EXPECT_EQ(together->transform().localPosition(), apart->transform().localPosition());
    Quaternion a = together->transform().localRotation(), b = apart->transform().localRotation();
    // Comparing the plain floats allows no tolerance, and it would also catch a quaternion with
    // all signs flipped, which stands for the same rotation.
    EXPECT_EQ(std::vector<float>({a.x, a.y, a.z, a.w}), std::vector<float>({b.x, b.y, b.z, b.w}));
    EXPECT_EQ(together->transform().position(), apart->transform().position());
}

TEST(TransformMaths, TheKeptInverseFollowsEveryChangeAboveAndOfItsOwn) {
    TestWorld t;
    GameObject* top = t.Make("top");
    GameObject* mid = t.Make("mid");
    GameObject* other = t.Make("other");
    mid->transform().SetParent(&top->transform());
    other->transform().SetPosition({-6.0f, 1.5f, 2.0f});
    other->transform().SetRotation(Quaternion::Euler(0.0f, 33.0f, 0.0f));
    Transform& m = mid->transform();
    const Vector3 p{2.5f, -1.25f, 7.0f};
    // Exactly what a fresh inversion of the current matrix gives, asked twice (the second answer is the
    // kept one).
    auto expectFresh = [&](const char* what) {
        // The w of 1 makes the matrix apply its translation, as a point needs.
        glm::vec4 want = glm::inverse(m.localToWorldMatrix()) * glm::vec4(p.x, p.y, p.z, 1.0f);
        for (int ask = 0; ask < 2; ++ask)
            EXPECT_EQ(m.InverseTransformPoint(p), Vector3(want.x, want.y, want.z)) << what << ", ask " << ask;
    };
    // Each call also fills the kept inverse for the current placement. A change that failed to
    // discard it would therefore give a stale answer at the next call.
    expectFresh("first ask");
    m.SetLocalPosition({1.0f, 2.0f, 3.0f});
    expectFresh("its own move");
    m.SetLocalRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
    expectFresh("its own turn");
    m.SetLocalScale({2.0f, 0.5f, 1.5f});
    expectFresh("its own scale");
    top->transform().SetPosition({4.0f, 0.0f, -9.0f});
    expectFresh("the parent's move");
    top->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    expectFresh("the parent's turn");
    top->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    expectFresh("the parent's scale");
    m.SetParent(&other->transform(), true);
    expectFresh("a new parent, world placement kept");
    // The parents stand in different places, so keeping the local values makes the world matrix
    // jump.
    m.SetParent(&top->transform(), false);
    expectFresh("a new parent, local placement kept");
    m.SetParent(nullptr, true);
    expectFresh("no parent");
}

TEST(TransformMaths, ScaleStampsGrowOnNewScalesAndParentsOnly) {
    TestWorld t;
    GameObject* root = t.Make("root");
    GameObject* child = t.Make("child");
    GameObject* elsewhere = t.Make("elsewhere");
    child->transform().SetParent(&root->transform());
    // grows says whether the step must move the child's scaleStamp. changeStamp has to grow at
    // every step, so it needs no flag.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool grows;
    };
    // The steps share one hierarchy and run in order: the last one reaches the child only because
    // the step before put it under elsewhere.
    const std::vector<Step> steps = {
        {"the root moved",
         [&] {
             root->transform().SetPosition({1, 2, 3});
         },
         false},
        {"the root turned", [&] { root->transform().SetRotation(Quaternion::Euler(0, 45, 0)); }, false},
        {"the child moved and turned",
         [&] {
             child->transform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(10, 0, 0));
         },
         false},
        {"the root scaled",
         [&] {
             root->transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"the child scaled",
         [&] {
             child->transform().SetLocalScale({1, 3, 1});
         },
         true},
        {"the child moved elsewhere", [&] { child->transform().SetParent(&elsewhere->transform()); }, true},
        {"the new parent given a parent", [&] { elsewhere->transform().SetParent(&root->transform()); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Both stamps are read afresh for each step, so a step is judged on its own effect and not
        // on what earlier ones left.
        uint64_t moves = child->transform().changeStamp();
        uint64_t scales = child->transform().scaleStamp();
        s.change();
        EXPECT_GT(child->transform().changeStamp(), moves);
        EXPECT_EQ(child->transform().scaleStamp() != scales, s.grows);
    }
}

} // namespace
