/*
 * Tests that a watcher registered with a World hears of components attached while it is
 * registered, in creation order and before they wake. Journal records what reaches
 * ComponentAttached, and the tests add Marker components around Watch and Unwatch and compare the
 * record with the pointers AddComponent returned.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/ComponentWatcher.h"

#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

class Marker : public Component {};

/// Keeps what it hears of; optionally stops watching at the first component.
class Journal : public ComponentWatcher {
  public:
    World* quitOnFirst = nullptr;
    std::vector<Ref<Component>> heard;
    std::vector<bool> wokenWhenHeard;
    void ComponentAttached(Component& c) override {
        heard.emplace_back(&c);
        wokenWhenHeard.push_back(c.awoken());
        // Leaves from inside the callback, so the world's set of watchers changes while the world
        // is still telling them.
        if (quitOnFirst) quitOnFirst->Unwatch(*this);
    }
};

} // namespace

TEST(ComponentWatcher, HearsEveryComponentAttachedWhileWatchingInCreationOrder) {
    TestWorld t;
    GameObject* before = t.Make("before");
    before->AddComponent<Marker>();
    Journal journal;
    t.world.Watch(journal);
    t.world.Watch(journal); // twice is once
    GameObject* a = t.Make("a");
    Marker* m1 = a->AddComponent<Marker>();
    Marker* m2 = a->AddComponent<Marker>();
    GameObject* hidden = t.Make("hidden");
    hidden->SetActive(false);
    // The object is inactive, yet its component is heard of: attaching counts, not waking. Objects
    // made while watching add no entries of their own.
    Marker* m3 = hidden->AddComponent<Marker>();
    t.world.Unwatch(journal);
    a->AddComponent<Marker>();
    ASSERT_EQ(journal.heard.size(), 3u);
    EXPECT_EQ(journal.heard[0].Get(), m1);
    EXPECT_EQ(journal.heard[1].Get(), m2);
    EXPECT_EQ(journal.heard[2].Get(), m3);
}

TEST(ComponentWatcher, IsToldBeforeTheObjectWakesAndKeepsOnlyRefsThatEmpty) {
    TestWorld t;
    Journal journal;
    t.world.Watch(journal);
    GameObject* go = nullptr;
    {
        // Holds waking back to the end of this block, so the component is heard of while it still
        // sleeps.
        World::AwakeBatch batch(t.world);
        go = t.Make("batched");
        go->AddComponent<Marker>();
    }
    ASSERT_EQ(journal.heard.size(), 1u);
    EXPECT_FALSE(journal.wokenWhenHeard[0]);
    EXPECT_TRUE(journal.heard[0]->awoken());
    Object::Destroy(go);
    t.RunFrames(1);
    EXPECT_FALSE(journal.heard[0]);
    // The journal is declared after the world and so is destroyed before it; it has to leave the
    // world first.
    t.world.Unwatch(journal);
}

TEST(ComponentWatcher, MayStopWatchingWhileItIsTold) {
    TestWorld t;
    Journal journal;
    journal.quitOnFirst = &t.world;
    t.world.Watch(journal);
    GameObject* go = t.Make();
    go->AddComponent<Marker>();
    go->AddComponent<Marker>();
    EXPECT_EQ(journal.heard.size(), 1u);
}
