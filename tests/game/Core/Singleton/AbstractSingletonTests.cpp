/*
 * Checks which component the accessor hands out and when it makes a new one: it reuses an active
 * instance, passes over inactive ones and creates an object when none is left. A second instance
 * puts its own object up for destruction, so one remains after the next frame. The tests differ
 * mainly in whether an instance has woken, is hidden or is about to be destroyed when the accessor
 * is called.
 */
#include "game/Core/Singleton/AbstractSingleton.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using RizevOderer::Core::AbstractSingleton;

namespace {

class Service : public AbstractSingleton<Service> {
  public:
    BR_COMPONENT(Service)
};

TEST(Singleton, WithNoneAnywhereTheAccessorMakesOneNamedAfterTheTypeAndKeepsIt) {
    testing_support::TestWorld w;
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Service");
    EXPECT_FALSE(first->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(w.world.objectCount(), 1u);
}

TEST(Singleton, TheAccessorFindsAnActiveInstanceAndSkipsInactiveOnes) {
    testing_support::TestWorld w;
    auto* hidden = w.Make("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Service>(); // never woken: not registered
    // The hidden one was added first, so a search that ignored the active flag could return the
    // wrong instance.
    auto* placed = w.Make("Placed")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), placed);
}

TEST(Singleton, ASecondInstanceDestroysItsOwnObjectAtCreation) {
    testing_support::TestWorld w;
    auto* first = w.Make("First")->AddComponent<Service>();
    auto* secondObject = w.Make("Second");
    secondObject->AddComponent<Service>();
    // The object is only marked at this point, so the count is checked after a frame has run.
    EXPECT_TRUE(secondObject->destroyPending());
    w.RunFrames(1);
    EXPECT_EQ(w.world.objectCount(), 1u);
    EXPECT_EQ(Service::Instance(), first);
}

// While the batch is open the waking is held back, so the accessor finds an instance that has not
// woken yet. When that instance wakes at the end of the batch, it must recognise itself and not
// take the one already found for a rival.
TEST(Singleton, AnInstanceTheAccessorFoundBeforeItWokeIsNotDestroyedByItsOwnCreationStep) {
    testing_support::TestWorld w;
    engine::GameObject* go = nullptr;
    {
        // A scene being built: its components wake together at the end.
        engine::World::AwakeBatch batch(w.world);
        go = w.Make("Loaded");
        go->AddComponent<Service>();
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
    engine::Object::Destroy(&first->gameObject());
    Service* next = Service::Instance();
    EXPECT_NE(next, first) << "one on its way out counts as gone";
    w.RunFrames(1);
    EXPECT_EQ(Service::Instance(), next);
    EXPECT_EQ(w.world.objectCount(), 1u);
}

} // namespace
