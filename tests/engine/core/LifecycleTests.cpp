/*
 * Pins down which callbacks a component hears, and in what order, while its object is created,
 * switched, reparented, run through frames and destroyed. Recorder writes each callback as id and
 * name, such as "a.Awake", into the vector g_Journal points at. The LifecycleTest fixture sets
 * that pointer, and Take returns the entries so far and empties the journal, so an expectation
 * covers only what happened since the last Take. Look-ups, layers and scenes are tested without
 * the fixture.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Transform.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Null outside the fixture. Recorder then writes nothing, which lets the look-up test use it as an
// ordinary component.
std::vector<std::string>* g_Journal = nullptr;

/// Writes every callback it receives into the journal.
class Recorder : public Component {
  public:
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Note(const char* what) {
        if (g_Journal) g_Journal->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
};

class Spawner : public Component {
  public:
    bool done = false;
    // Creates its object in the middle of the Update pass, and only once, so that the next frame
    // shows the newcomer's callbacks without a second spawn among them.
    void Update() override {
        if (done) return;
        done = true;
        gameObject().transform();
        GameObject* go = World::Current()->CreateGameObject("late");
        go->AddComponent<Recorder>("late");
    }
};

class EditModeOne : public Recorder {
  public:
    EditModeOne() : Recorder("edit") {}
    bool RunsInEditMode() const override { return true; }
};

struct LifecycleTest : ::testing::Test {
    TestWorld t;
    std::vector<std::string> journal;
    LifecycleTest() { g_Journal = &journal; }
    // Runs before the members are destroyed. The journal is declared after the world and goes
    // first, so a callback sent while the world is torn down must find a null pointer here.
    ~LifecycleTest() override { g_Journal = nullptr; }
    // Leaves an empty journal behind, so calling it without using the result discards the entries
    // of the preparation.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, CreationEnableStartUpdatesInOrder) {
    GameObject* go = t.Make();
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    // A frame of 0.02 s is long enough for one fixed step. Start comes before that step, and in
    // the first frame only.
    t.world.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    t.world.RunFrame(0.01f); // no fixed step in this frame
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrder) {
    GameObject* a = t.Make("a");
    GameObject* b = t.Make("b");
    b->AddComponent<Recorder>("b1");
    // Made after b's component although a is the older object: the order of updates follows the
    // components, not their objects.
    a->AddComponent<Recorder>("a1");
    t.RunFrames(1, 0.001f);
    Take();
    t.RunFrames(1, 0.001f);
    // Update has run on both components before LateUpdate runs on either.
    EXPECT_EQ(Take(), (V{"b1.Update", "a1.Update", "b1.LateUpdate", "a1.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsNextFrame) {
    t.Make()->AddComponent<Spawner>();
    t.world.RunFrame(0.001f);
    // Awake and OnEnable are heard at once, within the frame that creates the object. Start and
    // the updates wait for the next one.
    EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenWhenFirstActivated) {
    GameObject* go = t.Make();
    // Switched off before the component is added; otherwise Awake would run inside AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    t.RunFrames(2, 0.001f);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = t.Make("p");
    GameObject* child = t.Make("c");
    child->transform().SetParent(&parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    t.world.RunFrame(0.001f);
    Take();
    parent->SetActive(false);
    // The parent is told before the child. The child loses only its state in the hierarchy, its
    // own flag stays on.
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    t.world.RunFrame(0.001f);
    EXPECT_TRUE(Take().empty());
    // The child's own flag off: re-activating the parent re-enables only the parent.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable"}));
    child->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = t.Make("off");
    off->SetActive(false);
    GameObject* go = t.Make("go");
    go->AddComponent<Recorder>("g");
    Take();
    // A change of parent alone sends OnDisable and OnEnable, with no call of SetActive on the
    // object itself.
    go->transform().SetParent(&off->transform());
    EXPECT_EQ(Take(), (V{"g.OnDisable"}));
    go->transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"g.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdates) {
    GameObject* go = t.Make();
    Recorder* r = go->AddComponent<Recorder>("a");
    t.world.RunFrame(0.001f);
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    t.world.RunFrame(0.001f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    // Enabling again sends neither a second Awake nor a second Start.
    EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDisabledStartsOnlyWhenEnabled) {
    GameObject* go = t.Make();
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    go->SetActive(true);
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start need both, so they come only after SetEnabled below.
    EXPECT_EQ(Take(), (V{"a.Awake"}));
    t.world.RunFrame(0.001f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* parent = t.Make("p");
    GameObject* child = t.Make("c");
    child->transform().SetParent(&parent->transform());
    // Refs turn false once their object is gone, so they can be asked after the destruction, when
    // raw pointers could not.
    Ref<Recorder> pr = parent->AddComponent<Recorder>("p");
    Ref<Recorder> cr = child->AddComponent<Recorder>("c");
    Ref<GameObject> pref = parent, cref = child;
    t.world.RunFrame(0.001f);
    Take();
    // Only schedules the destruction. Parent and child still get a whole frame of updates, then
    // both hear OnDisable, and only after that both hear OnDestroy.
    Object::Destroy(parent);
    EXPECT_TRUE(pref);
    EXPECT_TRUE(pr);
    EXPECT_TRUE(Take().empty());
    t.world.RunFrame(0.001f);
    EXPECT_EQ(Take(), (V{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                         "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_EQ(t.world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy) {
    GameObject* go = t.Make();
    Ref<Recorder> a = go->AddComponent<Recorder>("a");
    Ref<Recorder> b = go->AddComponent<Recorder>("b");
    Take();
    Object::DestroyImmediate(a.Get());
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(a);
    // With a gone, the look-up finds the next component of the same type.
    EXPECT_EQ(go->GetComponent<Recorder>(), b.Get());
    Object::Destroy(b.Get());
    EXPECT_TRUE(b);
    t.world.RunFrame(0.001f);
    EXPECT_FALSE(b);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyingTheTransformIsRefused) {
    GameObject* go = t.Make();
    Object::Destroy(&go->transform());
    t.world.RunFrame(0.001f);
    // The refusal shows as one logged error, and the object outlives the frame at whose end it
    // would have gone.
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(t.world.objectCount(), 1u);
}

TEST_F(LifecycleTest, NeverAwokenComponentHearsNoDestroy) {
    GameObject* go = t.Make();
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    // The component never heard Awake, so it hears neither OnDisable nor OnDestroy.
    Object::DestroyImmediate(go);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveComponents) {
    t.Make()->AddComponent<Recorder>("a");
    GameObject* off = t.Make();
    off->AddComponent<Recorder>("off");
    off->SetActive(false);
    // Drops what creating both components and switching one object off has written, so only the
    // notifications are compared.
    Take();
    t.world.NotifyFocus(false);
    t.world.NotifyPause(true);
    t.world.NotifyPause(false);
    t.world.NotifyFocus(true);
    EXPECT_EQ(Take(), (V{"a.Unfocus", "a.Pause", "a.Resume", "a.Focus"}));
}

TEST_F(LifecycleTest, EditModeRunsOnlyMarkedComponents) {
    t.world.SetPlaying(false);
    GameObject* go = t.Make();
    go->AddComponent<Recorder>("play");
    go->AddComponent<EditModeOne>();
    // In play mode 0.02 s would bring a fixed step. In edit mode the marked component hears no
    // FixedUpdate, and the unmarked one hears nothing at all, not even Awake.
    t.world.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"edit.Awake", "edit.OnEnable", "edit.Start", "edit.Update", "edit.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeBatchWakesATreeTogether) {
    {
        World::AwakeBatch batch(t.world);
        GameObject* root = t.Make("root");
        root->AddComponent<Recorder>("root");
        GameObject* child = t.Make("child");
        child->transform().SetParent(&root->transform());
        child->AddComponent<Recorder>("child");
        EXPECT_TRUE(Take().empty());
    }
    // Each component gets Awake and OnEnable together before the next one has its turn, and the
    // root comes before its child.
    EXPECT_EQ(Take(), (V{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST(Lookups, ByNameTagTypeChildrenAndParents) {
    TestWorld t;
    GameObject* root = t.Make("Root");
    GameObject* mid = t.Make("Mid");
    GameObject* leaf = t.Make("Leaf");
    mid->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&mid->transform());
    leaf->SetTag("Enemy");
    Recorder* r = leaf->AddComponent<Recorder>("leaf");
    Recorder* top = root->AddComponent<Recorder>("root");

    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), leaf);
    // Searches among children and parents begin with the object itself, so root finds its own
    // component here and leaf its own below.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(t.world.FindObjectsOfType<Recorder>().size(), 2u);

    // Switching mid off hides leaf as well, though leaf's own flag is on. The look-ups skip
    // inactive objects unless true is passed.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(t.world.FindObjectOfType<Recorder>(), top);
    EXPECT_EQ(t.world.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST(Layers, OutOfRangeIsRefused) {
    TestWorld t;
    GameObject* go = t.Make();
    go->SetLayer(8);
    // 32 and -1 are each refused with an error, and the 8 set before stays in place.
    go->SetLayer(32);
    go->SetLayer(-1);
    EXPECT_EQ(go->layer(), 8);
    EXPECT_EQ(Log::Errors().size(), 2u);
}

TEST(Scenes, ActiveSceneAndSurvivors) {
    TestWorld t;
    Scene& a = t.world.CreateScene("A");
    Scene& b = t.world.CreateScene("B");
    // The first scene becomes the active one by itself, and creating a second does not change
    // that.
    EXPECT_EQ(t.world.activeScene(), &a);
    t.world.SetActiveScene(b);
    GameObject* go = t.Make("inB");
    // New objects go into the scene that is active at that moment, which is why B is activated
    // first.
    EXPECT_EQ(go->scene(), &b);
    GameObject* keep = t.Make("keep");
    t.world.DontDestroyOnLoad(*keep);
    // The reference b must not be used after the unloading. The handle can still be asked and then
    // says that its scene is gone.
    SceneHandle hb(b.handle());
    EXPECT_TRUE(hb.IsValid());
    t.world.UnloadSceneNow(b);
    EXPECT_FALSE(hb.IsValid());
    // Handles with the same id stay equal even when their scene no longer exists.
    EXPECT_EQ(hb, SceneHandle(hb.id()));
    EXPECT_EQ(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_TRUE(keep->dontDestroyOnLoad());
    // A takes over because the active scene was the one unloaded.
    EXPECT_EQ(t.world.activeScene(), &a);
}

} // namespace
