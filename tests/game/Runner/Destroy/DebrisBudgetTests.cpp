/*
 * Checks the budget that limits how many broken pieces stay simulated at once. The fixture builds
 * a world with an asset registry, and each test breaks real crates through Destructible or hands a
 * hand-made copy to the budget. The tests then compare two views of the result: the running count
 * the budget reports, and the Rigidbody components still found under each copy. Frames have to be
 * run between the two where removal or sinking takes time.
 */
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/Destroy/Destructible.h"

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Debris : ::testing::Test {
    testing_support::TestWorld t;
    AssetRegistry* assets = nullptr;

    Debris() {
        app::RegisterAllTypes();
        assets = &t.world.AddSystem<AssetRegistry>(AssetRegistry::DefaultContentRoot());
        t.world.AddSystem<PreferenceStore>();
        t.world.AddSystem<SceneManager>();
    }
    /// Breaks a crate standing at x and returns its broken copy (15 shards).
    Ref<GameObject> BreakCrate(float x) {
        GameObject* crate =
            Instantiate(assets->LoadTemplate("templates/race/Crate.json"), {x, 0, 20}, Quaternion::Identity());
        // ASSERT macros return void and cannot be used in a function with a result, so a failure
        // is recorded here and an empty Ref goes back to the caller.
        EXPECT_NE(crate, nullptr);
        if (!crate) return {};
        t.RunFrames(1, 0.02f);
        crate->GetComponent<Destructible>()->Explode(crate->transform().position(), 0, 0, 0, 999);
        GameObject* copy = nullptr;
        // The loop keeps the last match, so with earlier copies still in the scene the result is
        // the newest one as long as roots are listed in creation order.
        for (GameObject* go : t.world.activeScene()->GetRootGameObjects())
            if (go->name() == "CrateBroken" && !go->destroyPending()) copy = go;
        EXPECT_NE(copy, nullptr);
        return Ref<GameObject>(copy);
    }
    // Zero means the pieces no longer simulate; the copy itself may still be there, sinking.
    static int Bodies(GameObject& copy) {
        return static_cast<int>(copy.GetComponentsInChildren<Rigidbody>(true).size());
    }
};

TEST_F(Debris, PiecesLieOnALayerThatIgnoresItselfAndSleepEarly) {
    Ref<GameObject> copy = BreakCrate(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->layer(), DebrisBudget::k_DebrisLayer);
    ASSERT_EQ(copy->transform().children().size(), 15u);
    for (Transform* piece : copy->transform().children()) {
        EXPECT_EQ(piece->gameObject().layer(), DebrisBudget::k_DebrisLayer);
        EXPECT_EQ(piece->gameObject().GetComponent<Rigidbody>()->sleepDelay, DebrisBudget::k_SleepDelay);
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(DebrisBudget::k_DebrisLayer, DebrisBudget::k_DebrisLayer));
    // Other layers still meet the pieces.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, DebrisBudget::k_DebrisLayer));
    // Stops the test before the next line would dereference a null instance.
    ASSERT_NE(DebrisBudget::Instance(), nullptr);
    EXPECT_EQ(DebrisBudget::Instance()->simulatedPieces(), 15);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(Debris, OverTheBudgetTheOldestCopiesSinkAwayAndGo) {
    static_assert(DebrisBudget::k_MaxPieces == 64, "four crates fit, a fifth does not");
    std::vector<Ref<GameObject>> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(BreakCrate(10.0f * static_cast<float>(i)));
    EXPECT_EQ(DebrisBudget::Instance()->simulatedPieces(), 60);
    for (auto& c : copies)
        EXPECT_EQ(Bodies(*c), 15);
    copies.push_back(BreakCrate(40));
    // 75 over 64: the oldest copy stops at once and sinks, the rest keep moving.
    EXPECT_EQ(DebrisBudget::Instance()->simulatedPieces(), 60);
    // The count has already dropped; the frame lets the removal of the bodies take effect before
    // they are looked for.
    t.RunFrames(1, 0.02f);
    ASSERT_TRUE(copies[0]);
    EXPECT_EQ(Bodies(*copies[0]), 0);
    const float before = copies[0]->transform().children()[0]->position().y;
    for (size_t i = 1; i < copies.size(); ++i)
        EXPECT_EQ(Bodies(*copies[i]), 15) << i;
    // Sinking takes 1 / 0.25 s (the crate's fade speed); then the copy is gone.
    t.RunFrames(100, 0.02f);
    ASSERT_TRUE(copies[0]);
    EXPECT_LT(copies[0]->transform().children()[0]->position().y, before);
    // 1 + 100 + 101 frames of 0.02 s make 4.04 s, just past the 4 s of sinking; at the check above
    // only 2.02 s had passed.
    t.RunFrames(101, 0.02f);
    EXPECT_FALSE(copies[0]);
    for (size_t i = 1; i < copies.size(); ++i)
        EXPECT_TRUE(copies[i]) << i;
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(Debris, ACopyOverTheBudgetByItselfStays) {
    Ref<GameObject> first = BreakCrate(0);
    // A copy of 87 pieces (the bridge's size) comes in: everything older goes, it stays whole.
    GameObject* big = t.world.CreateGameObject("Big");
    // With the crate's 15 pieces this makes 102. Dropping the crate still leaves 87, over the
    // limit of 64, yet the newest copy must not be dropped too.
    for (int i = 0; i < 87; ++i) {
        GameObject* piece = t.world.CreateGameObject("Piece");
        piece->transform().SetParent(&big->transform(), false);
        piece->AddComponent<Rigidbody>();
    }
    DebrisBudget::Add(*big, 0.25f);
    EXPECT_EQ(DebrisBudget::Instance()->simulatedPieces(), 87);
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(Bodies(*first), 0);
    EXPECT_EQ(Bodies(*big), 87);
}

} // namespace
