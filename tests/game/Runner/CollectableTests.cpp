/*
 * Runs a real race and lets the runner pass over pick-ups to see who collects them, how often the
 * event is raised, and what a reset brings back. The runner's contact with a trigger hides the
 * item and raises its shared event, and the listener records the amount carried at that moment.
 * The two kinds differ afterwards: a collectable just stops being drawn and can return, while a
 * pick-up trigger's object is switched off for good.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Core/EventSystem/IGameEventListener.h"
#include "game/Runner/Collectable.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Runner/ItemPickupTrigger.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;
using RizevOderer::Gameplay::ItemPickedEvent;
using RizevOderer::Gameplay::ItemPickupTrigger;

namespace {

/// Counts raises and the payload each one carried.
struct CountListener : RizevOderer::Core::IGameEventListener {
    // OnEventRaised gets no arguments, so the listener reads the amount from the event. It has to
    // do so during the raise, because Count is back at -1 afterwards.
    ItemPickedEvent* event = nullptr;
    std::vector<int> counts;
    void OnEventRaised() override { counts.push_back(event->Count); }
};

/// A pick-up trigger on the runner's line at z, with a visible child.
template <class T> T* PickUp(RaceScene& race, float z) {
    engine::GameObject* go = race.tw.Make("PickUp");
    go->transform().SetPosition(engine::Vector3(0, 0, z));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the item stays where it is put while its trigger still
    // reports contacts.
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.7f;
    // Raised by 1 with a radius of 0.7, the trigger spans heights 0.3 to 1.7 above the item's
    // origin.
    sphere->center = engine::Vector3(0, 1, 0);
    engine::GameObject* model = race.tw.Make("Model");
    model->transform().SetParent(&go->transform(), false);
    model->AddComponent<engine::MeshFilter>();
    model->AddComponent<engine::MeshRenderer>();
    // Added last, so the collider and the visible child are already there for anything the
    // behaviour looks up while being added.
    return go->AddComponent<T>();
}

TEST_F(RaceTest, CollectablesAreCollectedOnceByThePlayerAndComeBackOnReset) {
    RaceScene race;
    race.BuildRace(true);
    auto gold = std::make_shared<ItemPickedEvent>();
    CountListener listener;
    listener.event = gold.get();
    gold->AddListener(&listener);
    auto def = std::make_shared<LevelDefinition>();
    auto* lm = race.tw.Make("LevelManager")->AddComponent<LevelManager>();
    lm->SetLevelDefinition(def);
    std::vector<Collectable*> coins;
    for (float z : {4.0f, 6.0f, 8.0f}) {
        Collectable* c = PickUp<Collectable>(race, z);
        c->m_Event = gold;
        c->m_Count = 2;
        // Hands the coin to the level manager, which is how ResetSpawnables reaches it later.
        lm->AddSpawnable(c);
        coins.push_back(c);
    }
    // One without an event: still hidden and marked collected.
    Collectable* silent = PickUp<Collectable>(race, 10.0f);
    race.tw.RunFrames(90);
    for (Collectable* c : coins) {
        EXPECT_TRUE(c->collected());
        EXPECT_FALSE(c->GetComponentInChildren<engine::MeshRenderer>()->enabled());
        // The object stays active and just its renderer is off, which is what allows
        // ResetSpawnables to show the coin again.
        EXPECT_TRUE(c->gameObject().activeSelf());
    }
    EXPECT_TRUE(silent->collected());
    // One entry of 2 for each of the three coins: touching a coin raises the event once, and the
    // coin without an event adds nothing.
    EXPECT_EQ(listener.counts, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(gold->Count, -1);
    lm->ResetSpawnables();
    for (Collectable* c : coins) {
        EXPECT_FALSE(c->collected());
        EXPECT_TRUE(c->GetComponentInChildren<engine::MeshRenderer>()->enabled());
    }
    // The event was given the listener's address and is destroyed after it, so the listener must
    // be taken off first.
    gold->RemoveListener(&listener);
}

TEST_F(RaceTest, OpponentsDoNotCollect) {
    RaceScene race;
    race.BuildRace(true);
    race.tw.RunFrames(1);
    // Ahead of the runner, where the first opponents stand.
    std::vector<Collectable*> ahead;
    for (auto& e : race.gm->listEnemies) {
        engine::Vector3 at = e->transform().position();
        Collectable* c = PickUp<Collectable>(race, at.z + 0.5f);
        // PickUp places items at x = 0, so the coin is moved into the opponent's own lane, half a
        // unit ahead of it.
        c->transform().SetPosition(engine::Vector3(at.x, 0, at.z + 0.5f));
        ahead.push_back(c);
        if (ahead.size() == 3) break;
    }
    // Long enough for opponents to run through the coins. Raising it much could bring the runner
    // to them, and the runner does collect.
    race.tw.RunFrames(30);
    for (Collectable* c : ahead)
        EXPECT_FALSE(c->collected());
}

TEST_F(RaceTest, PickupTriggerReportsAndGoesAwayForGood) {
    RaceScene race;
    race.BuildRace(true);
    auto gems = std::make_shared<ItemPickedEvent>();
    CountListener listener;
    listener.event = gems.get();
    gems->AddListener(&listener);
    auto* withEvent = PickUp<ItemPickupTrigger>(race, 4.0f);
    withEvent->m_Event = gems;
    withEvent->m_Count = 5;
    auto* without = PickUp<ItemPickupTrigger>(race, 7.0f);
    race.tw.RunFrames(90);
    EXPECT_EQ(listener.counts, (std::vector<int>{5}));
    EXPECT_FALSE(withEvent->gameObject().activeSelf());
    // The trigger without an event goes away too; the missing event just means that nothing is
    // reported.
    EXPECT_FALSE(without->gameObject().activeSelf());
    // Unlike a collectable, a used trigger stays inactive through a reset.
    withEvent->ResetSpawnable();
    EXPECT_FALSE(withEvent->gameObject().activeSelf());
    gems->RemoveListener(&listener);
}

} // namespace
