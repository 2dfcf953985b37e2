/*
 * Checks what BotSight finds in a test world: crates and traps, barrels, the menu and the power
 * bar. Each test creates objects before or after Follow, then changes their activity or destroys
 * them and looks again. Results are compared by object name, so the order of the lists is tested
 * as well as their content.
 */
#include "app/BotSight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Lanzador/Barrel.h"
#include "game/Runner/Lanzador/PowerBar.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::BotSight;
using engine::GameObject;

// Gives each test its own world and a sight that follows nothing until the test calls Follow.
struct BotSightTest : ::testing::Test {
    testing_support::TestWorld t;
    BotSight sight;
    // Unfollows while both members are still alive, for tests that end without doing it
    // themselves. The sight is declared after the world and so is destroyed before it.
    ~BotSightTest() override {
        if (sight.following()) sight.Unfollow(t.world);
    }
    // Builds an object with a Destructible whose layer and tag decide whether the sight should
    // report it; the defaults alone make it neither crate nor trap.
    Destructible* Prop(const std::string& name, int layer, const std::string& tag = "Untagged") {
        GameObject* go = t.Make(name);
        go->SetLayer(layer);
        go->SetTag(tag);
        return go->AddComponent<Destructible>();
    }
    template <class T> static std::vector<std::string> NamesOf(const std::vector<engine::Ref<T>>& found) {
        std::vector<std::string> names;
        for (auto& c : found)
            names.push_back(c->gameObject().name());
        return names;
    }
    std::vector<std::string> Props() {
        std::vector<engine::Ref<Destructible>> found;
        sight.Props(found);
        return NamesOf(found);
    }
    std::vector<std::string> Barrels() {
        std::vector<engine::Ref<Barrel>> found;
        sight.Barrels(found);
        return NamesOf(found);
    }
};

using Names = std::vector<std::string>;

// A crate is known by its layer and a trap by its tag, so the runner, on layer 0 with the tag
// "Enemy", has to be left out although it is a Destructible too.
TEST_F(BotSightTest, SeesCratesAndTrapsFromBeforeAndAfterItBeganInCreationOrder) {
    Prop("crate", BotSight::k_CrateLayer);
    Prop("runner", 0, "Enemy");
    Destructible* hidden = Prop("hidden crate", BotSight::k_CrateLayer);
    hidden->gameObject().SetActive(false);
    sight.Follow(t.world);
    sight.Follow(t.world); // once is once
    Prop("trap", 0, "Trap");
    EXPECT_EQ(Props(), (Names{"crate", "trap"}));
    // Activity is read at each look: the hidden crate takes its place in creation order when shown.
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(Props(), (Names{"crate", "hidden crate", "trap"}));
}

// One barrel exists before Follow and two come after it. The one on the inactive object is left
// out, and destroying "a" must remove it from the next look without a new Follow.
TEST_F(BotSightTest, BarrelsOnActiveObjectsAndWhatIsDestroyedDropsOut) {
    GameObject* a = t.Make("a");
    a->AddComponent<Barrel>();
    sight.Follow(t.world);
    GameObject* b = t.Make("b");
    b->AddComponent<Barrel>();
    GameObject* c = t.Make("c");
    c->AddComponent<Barrel>();
    c->SetActive(false);
    EXPECT_EQ(Barrels(), (Names{"a", "b"}));
    engine::Object::DestroyImmediate(a);
    EXPECT_EQ(Barrels(), (Names{"b"}));
}

// The inactive menu is created first, so returning "shown" proves that activity is checked and not
// just order. The bar has no such condition and is found on its inactive object.
TEST_F(BotSightTest, TheMenuIsTheFirstShownAndTheBarMayBeHidden) {
    sight.Follow(t.world);
    EXPECT_EQ(sight.Menu(), nullptr);
    EXPECT_EQ(sight.Bar(), nullptr);
    GameObject* away = t.Make("away");
    away->SetActive(false);
    away->AddComponent<MenuManagement>();
    MenuManagement* shown = t.Make("shown")->AddComponent<MenuManagement>();
    GameObject* bar = t.Make("bar");
    bar->SetActive(false);
    PowerBar* hiddenBar = bar->AddComponent<PowerBar>();
    EXPECT_EQ(sight.Menu(), shown);
    EXPECT_EQ(sight.Bar(), hiddenBar);
    // Only the menu on the inactive object remains, so the answer is null again.
    engine::Object::DestroyImmediate(&shown->gameObject());
    EXPECT_EQ(sight.Menu(), nullptr);
}

// The crate is created after Unfollow, so finding it would mean that the sight still hears of new
// components.
TEST_F(BotSightTest, HearsNothingOnceUnfollowed) {
    sight.Follow(t.world);
    sight.Unfollow(t.world);
    Prop("crate", BotSight::k_CrateLayer);
    EXPECT_TRUE(Props().empty());
}

} // namespace
