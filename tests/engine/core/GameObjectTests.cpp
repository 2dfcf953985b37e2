/*
 * Checks what a GameObject must keep right while its hierarchy changes: the activeInHierarchy
 * flag, the structure stamp and the transform its components reach. Two tables of cases build a
 * fresh ActiveTree for each entry, apply one change and compare the surviving objects with what is
 * expected. The flag is also compared with a plain walk up the parents, so a mistake in the table
 * cannot hide one in the engine.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Transform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

/// The flag as the hierarchy defines it, walked from scratch.
bool WalkedActive(const GameObject& go) {
    // One flag that is off anywhere from the object up to its root makes it inactive.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

/// a > b > c, and d on its own.
struct ActiveTree {
    // Stays the first member: the pointers below are filled by calling Make on it, and members are
    // initialised in the order they are declared.
    TestWorld t;
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    GameObject* c = t.Make("c");
    GameObject* d = t.Make("d");
    ActiveTree() {
        b->transform().SetParent(&a->transform());
        c->transform().SetParent(&b->transform());
    }
    // In the order of the arrays in both tables. A case that destroys an object nulls its pointer,
    // so entries can be null.
    std::array<GameObject*, 4> all() const { return {a, b, c, d}; }
    /// The structure stamps as they are now.
    std::array<uint64_t, 4> stamps{};
    // Takes the baseline for the stamp tests. A case may call it again after its own preparation,
    // so that only what follows is measured.
    void Reset() {
        auto objects = all();
        for (size_t i = 0; i < objects.size(); ++i)
            stamps[i] = objects[i] ? objects[i]->structureStamp() : 0;
    }
};

struct ActiveCase {
    const char* what;
    std::function<void(ActiveTree&)> change;
    std::array<bool, 4> expected; // a, b, c, d
};

TEST(GameObjectTest, ActiveInHierarchyFollowsEveryChange) {
    const std::vector<ActiveCase> cases = {
        {"nothing changed", [](ActiveTree&) {}, {true, true, true, true}},
        {"the root switched off", [](ActiveTree& x) { x.a->SetActive(false); }, {false, false, false, true}},
        {"the root off and on again",
         [](ActiveTree& x) {
             x.a->SetActive(false);
             x.a->SetActive(true);
         },
         {true, true, true, true}},
        {"the middle off, then the root off and on",
         [](ActiveTree& x) {
             x.b->SetActive(false);
             x.a->SetActive(false);
             // Reaches a alone: b's own flag is still off and c hangs below b, so both stay
             // inactive.
             x.a->SetActive(true);
         },
         {true, false, false, true}},
        {"the leaf's own flag off under an inactive root, then the root on",
         [](ActiveTree& x) {
             x.a->SetActive(false);
             // c is already inactive through a, so nothing visible changes here, but its own flag
             // must be remembered: when a comes back, b turns active and c does not.
             x.c->SetActive(false);
             x.a->SetActive(true);
         },
         {true, true, false, true}},
        {"moved under an inactive object",
         [](ActiveTree& x) {
             x.d->SetActive(false);
             // c travels along as b's child, so both end up inactive under d while a stays active.
             x.b->transform().SetParent(&x.d->transform());
         },
         {true, false, false, false}},
        {"moved under an inactive object and back",
         [](ActiveTree& x) {
             x.d->SetActive(false);
             x.b->transform().SetParent(&x.d->transform());
             // The own flags of b and c were on all the time, so being back under a is enough to
             // make them active again.
             x.b->transform().SetParent(&x.a->transform(), false);
         },
         {true, true, true, false}},
        {"taken out of an inactive parent to the root",
         [](ActiveTree& x) {
             x.b->SetActive(false);
             // c was inactive only through b. Without a parent its own flag decides, and that is
             // still on.
             x.c->transform().SetParent(nullptr);
         },
         {true, false, true, true}},
        {"an inactive object moved under an active one stays inactive",
         [](ActiveTree& x) {
             x.d->SetActive(false);
             x.d->transform().SetParent(&x.c->transform());
         },
         {true, true, true, false}},
        {"the middle destroyed at once takes the leaf with it",
         [](ActiveTree& x) {
             x.a->SetActive(false);
             World::Current()->DestroyImmediate(x.b);
             // c is destroyed along with its parent, so neither pointer may be used again. Nulling
             // them makes the loop below check only that the table expects false for them.
             x.b = x.c = nullptr;
             x.a->SetActive(true);
         },
         {true, false, false, true}},
    };
    for (const ActiveCase& k : cases) {
        SCOPED_TRACE(k.what);
        ActiveTree x;
        k.change(x);
        auto objects = x.all();
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!objects[i]) {
                EXPECT_FALSE(k.expected[i]) << "object " << i << " is gone";
                continue;
            }
            EXPECT_EQ(objects[i]->activeInHierarchy(), k.expected[i]) << objects[i]->name();
            // Holds the flag against its definition, independently of the expected values in the
            // table.
            EXPECT_EQ(objects[i]->activeInHierarchy(), WalkedActive(*objects[i])) << objects[i]->name();
        }
    }
}

/// Notes, when it is disabled, how active its object, its parent and another object are by then.
class ActivityWitness : public Component {
  public:
    // Both pointers must be set before the object is disabled, since OnDisable uses them
    // unchecked.
    GameObject* other = nullptr;
    std::vector<std::string>* notes = nullptr;
    void OnDisable() override {
        const Transform* p = transform().parent();
        notes->push_back(gameObject().name() + (gameObject().activeInHierarchy() ? " on" : " off") + ", parent " +
                         (p && p->gameObject().activeInHierarchy() ? "on" : "off") + ", " + other->name() +
                         (other->activeInHierarchy() ? " on" : " off"));
        // Switching another object from a callback keeps its flags right too.
        other->SetActive(false);
    }
};

TEST(GameObjectTest, CallbacksSeeTheNewActiveFlags) {
    ActiveTree x;
    std::vector<std::string> notes;
    auto* w = x.c->AddComponent<ActivityWitness>();
    w->other = x.d;
    w->notes = &notes;
    // Gives d a child, so that the switch made inside the callback has a subtree of its own to
    // update.
    GameObject* e = x.t.Make("e");
    e->transform().SetParent(&x.d->transform());
    // The witness sits two levels below a. When its OnDisable runs, c and its parent b must both
    // read as inactive already, while d is still on because the witness switches it off only after
    // writing its note.
    x.a->SetActive(false);
    EXPECT_EQ(notes, (std::vector<std::string>{"c off, parent off, d on"}));
    EXPECT_FALSE(x.d->activeInHierarchy());
    EXPECT_FALSE(e->activeInHierarchy());
    EXPECT_EQ(e->activeInHierarchy(), WalkedActive(*e));
}

struct StampCase {
    const char* what;
    std::function<void(ActiveTree&)> change;
    /// Whose structure stamps grow: a, b, c, d.
    std::array<bool, 4> grows;
};

/// A component that is only there to be found.
class Marker : public Component {};

TEST(GameObjectTest, StructureStampsGrowUpTheChainWithEveryChangeLookUpsSee) {
    // A change is expected to show in the object it touches and in that object's ancestors, and
    // nowhere else. A component added to c changes c, b and a, while d, a root of its own, keeps
    // its stamp.
    const std::vector<StampCase> cases = {
        {"a move, a turn and a scale",
         [](ActiveTree& x) {
             // Position, rotation and scale are not structure, so no stamp may move, not even for
             // the objects changed here.
             x.c->transform().SetPosition({1, 2, 3});
             x.b->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
             x.c->transform().SetLocalScale({2, 2, 2});
         },
         {false, false, false, false}},
        {"a component added to the leaf",
         [](ActiveTree& x) { x.c->AddComponent<Marker>(); },
         {true, true, true, false}},
        {"a component of the middle destroyed",
         [](ActiveTree& x) {
             auto* m = x.b->AddComponent<Marker>();
             // Adding the component changes the stamps as well. Without a new baseline the case
             // would pass even if destroying it changed nothing.
             x.Reset();
             World::Current()->DestroyImmediate(m);
         },
         {true, true, false, false}},
        {"a component of the middle destroyed at the end of the frame",
         [](ActiveTree& x) {
             auto* m = x.b->AddComponent<Marker>();
             x.Reset();
             Object::Destroy(m);
             // The component goes only at the end of a frame, so one has to run before the stamps
             // are compared.
             x.t.RunFrames(1);
         },
         {true, true, false, false}},
        {"the leaf switched off", [](ActiveTree& x) { x.c->SetActive(false); }, {true, true, true, false}},
        {"the leaf switched to what it already is",
         [](ActiveTree& x) { x.c->SetActive(true); },
         {false, false, false, false}},
        {"the leaf moved to the other root",
         [](ActiveTree& x) { x.c->transform().SetParent(&x.d->transform()); },
         {true, true, true, true}},
        {"a new object put under the middle",
         [](ActiveTree& x) { x.t.Make("e")->transform().SetParent(&x.b->transform()); },
         {true, true, false, false}},
        {"the middle's children reordered",
         [](ActiveTree& x) {
             x.t.Make("e")->transform().SetParent(&x.b->transform());
             x.Reset();
             // Puts c behind e. The order belongs to the parent, so b and its ancestor a change
             // but c does not.
             x.c->transform().SetSiblingIndex(1);
         },
         {true, true, false, false}},
        {"the leaf destroyed",
         [](ActiveTree& x) {
             World::Current()->DestroyImmediate(x.c);
             x.c = nullptr;
         },
         {true, true, false, false}},
    };
    for (const StampCase& k : cases) {
        SCOPED_TRACE(k.what);
        ActiveTree x;
        x.Reset();
        k.change(x);
        auto objects = x.all();
        for (size_t i = 0; i < objects.size(); ++i) {
            // A destroyed object has no stamp to read, so its entry in grows is not looked at.
            if (!objects[i]) continue;
            // Fails both ways: when an expected change is missing and when a stamp moves that
            // should have stayed.
            EXPECT_EQ(objects[i]->structureStamp() != x.stamps[i], k.grows[i]) << objects[i]->name();
        }
    }
}

/// A transform of another kind, as a user interface object has.
class OtherTransform : public Transform {};

TEST(GameObjectTest, ComponentsReachTheTransformThatReplacedTheirObjectsOne) {
    TestWorld t;
    GameObject* go = t.Make("go");
    go->transform().SetPosition({1, 2, 3});
    // Added before the swap, so it must be led to the new transform and not keep the old one.
    Marker* early = go->AddComponent<Marker>();
    uint64_t stamp = go->structureStamp();
    // The replacement takes over the position and counts as a change of structure, as the checks
    // below show.
    OtherTransform& replaced = go->UseTransform<OtherTransform>();
    EXPECT_EQ(&early->transform(), &replaced);
    EXPECT_EQ(&go->transform(), &replaced);
    EXPECT_EQ(&go->AddComponent<Marker>()->transform(), &replaced);
    EXPECT_EQ(replaced.position(), Vector3(1, 2, 3));
    EXPECT_NE(go->structureStamp(), stamp);
}

TEST(GameObjectTest, ANewObjectIsActive) {
    TestWorld t;
    GameObject* go = t.Make("fresh");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(go->activeInHierarchy());
}

} // namespace
