/*
 * Checks which frame and event methods the world calls on a component, and in what order. A bit
 * mask worked out from the component's type says which callbacks it overrides, and decides which
 * passes it takes part in. The test components write "who.what" through a global pointer into the
 * fixture's vector; a test runs a frame or sends a broadcast, then takes what was written and
 * compares it with the expected order.
 */
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Null outside the FrameLists fixture, in which case Note does nothing.
std::vector<std::string>* g_Calls = nullptr;
void Note(const std::string& who, const char* what) {
    if (g_Calls) g_Calls->push_back(who + "." + what);
}

// Overrides nothing, so its mask is zero.
struct Plain : Component {};
struct Fixed : Component {
    void FixedUpdate() override { Note("fixed", "FixedUpdate"); }
};
struct Updating : Component {
    // Can be changed, so that several components of this type can be told apart in the calls.
    std::string id = "update";
    void Update() override { Note(id, "Update"); }
};
/// Inherits an override without declaring one itself.
struct UpdatingToo : Updating {};
struct Late : Component {
  private:
    // Naming this method from outside the class is an access error, so the detection has to find
    // it some other way.
    void LateUpdate() override { Note("late", "LateUpdate"); }
};
struct Listener : Component {
    void OnApplicationPause(bool) override { Note("listener", "Pause"); }
    // Writes nothing: it is here for its bit in the mask.
    void OnTriggerEnter(Collider&) override {}
};
struct Every : Component {
    void FixedUpdate() override { Note("every", "FixedUpdate"); }
    void Update() override { Note("every", "Update"); }
    void LateUpdate() override { Note("every", "LateUpdate"); }
};

/// Destroys a component that comes later in the update list, in the middle of the update pass.
struct Killer : Component {
    Ref<Component> victim;
    void Update() override {
        Note("killer", "Update");
        Object::DestroyImmediate(victim.Get());
    }
};

TEST(CallbacksOf, FindsTheOverridesOfAType) {
    const CallbackMask fixed = CallbackBit(Callback::FixedUpdate), update = CallbackBit(Callback::Update),
                       late = CallbackBit(Callback::LateUpdate);
    EXPECT_EQ(CallbacksOf<Plain>(), 0u);
    EXPECT_EQ(CallbacksOf<Fixed>(), fixed);
    EXPECT_EQ(CallbacksOf<Updating>(), update);
    EXPECT_EQ(CallbacksOf<UpdatingToo>(), update);
    EXPECT_EQ(CallbacksOf<Late>(), late) << "a private override still counts";
    EXPECT_EQ(CallbacksOf<Listener>(), CallbackBit(Callback::ApplicationPause) | CallbackBit(Callback::TriggerEnter));
    EXPECT_EQ(CallbacksOf<Every>(), fixed | update | late);
}

TEST(CallbacksOf, AComponentMadeElsewhereGetsEveryCallback) {
    TestWorld t;
    GameObject* go = t.Make();
    Component* made = go->AddComponent<Plain>();
    // An object handed over ready-made counts as overriding every callback, even though this type
    // overrides none. That may cost calls to empty base methods, but it misses no override.
    Component* attached = go->AttachComponent(std::make_unique<Plain>());
    EXPECT_FALSE(made->Overrides(Callback::Update));
    EXPECT_TRUE(attached->Overrides(Callback::Update));
    EXPECT_TRUE(attached->Overrides(Callback::CollisionEnter));
}

struct FrameLists : ::testing::Test {
    TestWorld t;
    std::vector<std::string> calls;
    FrameLists() { g_Calls = &calls; }
    // Members are destroyed in reverse order, the vector before the world. Clearing the pointer
    // first keeps a component that is called while the world ends from writing into a dead vector.
    ~FrameLists() override { g_Calls = nullptr; }
    // Leaves the vector empty, so each call returns only what was written since the last one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using V = std::vector<std::string>;

TEST_F(FrameLists, EachPassCallsItsOwnComponentsInCreationOrder) {
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    b->AddComponent<Every>();
    a->AddComponent<Plain>();
    a->AddComponent<Late>();
    b->AddComponent<Updating>();
    a->AddComponent<Fixed>();
    // Long enough for one fixed step, while the 0.001 s frames further down take none. The order
    // follows the components and not their objects: b's first component was added before any of
    // a's, though a was made first.
    t.world.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"every.FixedUpdate", "fixed.FixedUpdate", "every.Update", "update.Update", "every.LateUpdate",
                         "late.LateUpdate"}));
}

TEST_F(FrameLists, AComponentDestroyedDuringAPassIsSkippedAndTheOrderHoldsAfterwards) {
    Killer* killer = t.Make("k")->AddComponent<Killer>();
    Updating* first = t.Make("u1")->AddComponent<Updating>();
    first->id = "u1";
    Every* victim = t.Make("v")->AddComponent<Every>();
    Updating* last = t.Make("u2")->AddComponent<Updating>();
    last->id = "u2";
    killer->victim = victim;
    // The killer was added first, so the victim's turn is still to come when it dies. It gets
    // neither its Update nor the LateUpdate of the same frame.
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"killer.Update", "u1.Update", "u2.Update"}));
    // The lists close their holes at the end of the frame; a new component still comes last.
    Updating* added = t.Make("u3")->AddComponent<Updating>();
    added->id = "u3";
    first->SetEnabled(false);
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"killer.Update", "u2.Update", "u3.Update"}));
    // Enabling it again puts it back in its old place, between the killer and u2, and not at the
    // end.
    first->SetEnabled(true);
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"killer.Update", "u1.Update", "u2.Update", "u3.Update"}));
}

TEST_F(FrameLists, BroadcastsReachOnlyTheirListeners) {
    t.Make()->AddComponent<Listener>();
    t.Make()->AddComponent<Every>();
    t.world.NotifyPause(true);
    EXPECT_EQ(Take(), (V{"listener.Pause"}));
}

} // namespace
