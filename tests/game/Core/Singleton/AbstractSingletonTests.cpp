/*
 * Tests how a component type keeps a single usable instance per world. Instance() returns the
 * registered one, else searches the scene for an active one, else makes an object named after the
 * type, while Registered() reports without searching or making. A component that wakes registers
 * itself, or destroys its own object if another instance already holds the place. An instance
 * counts as gone as soon as it or a parent is marked for destruction, even though the objects stay
 * until the frame runs.
 */
#include "game/Core/Singleton/AbstractSingleton.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using RizevOderer::Core::AbstractSingleton;

namespace {

// Passes itself as the template argument, which gives this type its own instance and gives the
// object made on demand its name.
class Service : public AbstractSingleton<Service> {
  public:
    BR_COMPONENT(Service)
};

TEST(Singleton, WithNoneAnywhereTheAccessorMakesOneNamedAfterTheTypeAndKeepsIt) {
    testing_support::TestWorld w;
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Service");
    // The object made on demand belongs to its scene; it is not marked to survive a scene load.
    EXPECT_FALSE(first->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(w.world.objectCount(), 1u);
}

TEST(Singleton, TheAccessorFindsAnActiveInstanceAndSkipsInactiveOnes) {
    testing_support::TestWorld w;
    auto* hidden = w.Make("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Service>(); // never woken: not registered
    auto* placed = w.Make("Placed")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), placed);
}

TEST(Singleton, ASecondInstanceDestroysItsOwnObjectAtCreation) {
    testing_support::TestWorld w;
    auto* first = w.Make("First")->AddComponent<Service>();
    auto* secondObject = w.Make("Second");
    secondObject->AddComponent<Service>();
    // The duplicate is marked as soon as it is added, but its object leaves the world with the
    // next frame, hence the count after RunFrames.
    EXPECT_TRUE(secondObject->destroyPending());
    w.RunFrames(1);
    EXPECT_EQ(w.world.objectCount(), 1u);
    EXPECT_EQ(Service::Instance(), first);
}

TEST(Singleton, AnInstanceTheAccessorFoundBeforeItWokeIsNotDestroyedByItsOwnCreationStep) {
    testing_support::TestWorld w;
    engine::GameObject* go = nullptr;
    {
        // A scene being built: its components wake together at the end.
        engine::World::AwakeBatch batch(w.world);
        go = w.Make("Loaded");
        go->AddComponent<Service>();
        // The component is held back from waking here, so the accessor has to find it by
        // searching. When the batch closes it wakes and meets an instance already chosen, which is
        // itself; taking that for a rival would destroy the sole instance.
        EXPECT_EQ(Service::Instance()->gameObject().name(), "Loaded") << "found before its creation step";
    }
    EXPECT_FALSE(go->destroyPending());
    w.RunFrames(1);
    EXPECT_EQ(Service::Instance(), go->GetComponent<Service>());
    EXPECT_EQ(w.world.objectCount(), 1u);
}

TEST(Singleton, ADestroyedInstanceIsReplaced) {
    testing_support::TestWorld w;
    Service* first = Service::Instance();
    // Marks the object and leaves it in the world until the frame runs. The accessor must already
    // pass it over, so two instances exist for a moment and next is the one that stays.
    engine::Object::Destroy(&first->gameObject());
    Service* next = Service::Instance();
    EXPECT_NE(next, first) << "one on its way out counts as gone";
    w.RunFrames(1);
    EXPECT_EQ(Service::Instance(), next);
    EXPECT_EQ(w.world.objectCount(), 1u);
}

TEST(Singleton, TheAccessorPassesOverAnInstanceUnderADestroyedParent) {
    struct Case {
        const char* name;
        bool anotherPlaced; // a second one in the scene, found after the first
        const char* expected;
    };
    const Case cases[] = {{"the next one is found", true, "Elsewhere"}, {"none else, one is made", false, "Service"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        Service* next = nullptr;
        {
            // A scene being built wakes its components together at the end, so both are found unregistered.
            engine::World::AwakeBatch batch(w.world);
            engine::GameObject* level = w.Make("Level");
            engine::GameObject* holder = w.Make("Holder");
            holder->transform().SetParent(&level->transform(), false);
            Service* first = holder->AddComponent<Service>();
            if (c.anotherPlaced) w.Make("Elsewhere")->AddComponent<Service>();
            ASSERT_EQ(Service::Instance(), first);
            // The mark sits on the parent alone, so the holder's own flag says nothing. Whether
            // the instance is usable can be told only by looking up through its parents.
            engine::Object::Destroy(level);
            ASSERT_FALSE(holder->destroyPending()) << "only the parent is marked";
            // The instance chosen three lines up no longer counts, and Registered() does not look
            // for another. The Instance() call after it does, and finds Elsewhere or makes a new
            // object.
            EXPECT_EQ(Service::Registered(), nullptr);
            next = Service::Instance();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->gameObject().name(), c.expected);
        }
        EXPECT_FALSE(next->gameObject().destroyPending());
        // Carries out the destruction. The first case goes from Level, Holder and Elsewhere to
        // Elsewhere alone, the second from Level, Holder and the new Service object to that
        // object.
        w.RunFrames(1);
        EXPECT_EQ(Service::Instance(), next);
        EXPECT_EQ(w.world.objectCount(), 1u) << "the level went, the one that took over stayed";
    }
}

TEST(Singleton, AnInstanceWokenWhileTheRegisteredOnesParentIsDyingTakesOver) {
    testing_support::TestWorld w;
    engine::GameObject* oldLevel = w.Make("OldLevel");
    engine::GameObject* oldHolder = w.Make("OldHolder");
    oldHolder->transform().SetParent(&oldLevel->transform(), false);
    oldHolder->AddComponent<Service>();
    // The level torn down and built again within one frame.
    engine::Object::Destroy(oldLevel);
    engine::GameObject* newLevel = w.Make("NewLevel");
    engine::GameObject* newHolder = w.Make("NewHolder");
    newHolder->transform().SetParent(&newLevel->transform(), false);
    // The new component wakes while the old one is still registered and its holder is not marked
    // itself. It must see that the old parent is dying and take over, instead of destroying its
    // own object as a second instance would.
    Service* fresh = newHolder->AddComponent<Service>();
    EXPECT_FALSE(newHolder->destroyPending()) << "a dying instance does not make the new one give way";
    EXPECT_EQ(Service::Registered(), fresh);
    w.RunFrames(1);
    EXPECT_EQ(Service::Instance(), fresh);
    // NewLevel and NewHolder remain; the old pair left with the frame.
    EXPECT_EQ(w.world.objectCount(), 2u);
}

} // namespace
