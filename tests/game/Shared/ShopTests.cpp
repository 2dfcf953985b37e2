/*
 * Checks buying and wearing shop items: purchases made straight through the save manager, one made
 * through the shop view during a running campaign, and the colours a runner shows from a stored
 * wardrobe. The preference store joins these parts, since a purchase changes "Currency" and
 * "Wardrobe" and the runner's look follows the latter. The tests seed the store before the code
 * under test reads it, then compare stored values, totals or materials. Objects whose components
 * need wiring are switched off while their fields are filled in.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/ShopCatalog.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/ShopView.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using RizevOderer::Gameplay::ItemPickedEvent;
using RizevOderer::Runner::Inventory;
using RizevOderer::Runner::SaveManager;
using RizevOderer::Runner::ShopCatalog;
using RizevOderer::Runner::ShopItem;
using RizevOderer::Runner::ShopItemKind;
using RizevOderer::Runner::ShopView;
using Result = SaveManager::Purchase::Result;

namespace {

// Builds a fresh catalogue on each call, so no test shares one with another. Order and prices both
// matter to the callers: the shop test clicks index 0 and expects to pay Ember's 40, and the
// purchase steps rely on 40, 200 and 60 against a bank of 100.
std::shared_ptr<ShopCatalog> Catalog() {
    auto catalog = std::make_shared<ShopCatalog>();
    catalog->m_Items = {
        {"Ember", "Ember", ShopItemKind::Outfit, 40, engine::Color{0.9f, 0.3f, 0.2f, 1},
         engine::Color{1, 0.8f, 0.2f, 1}},
        {"Royal", "Royal", ShopItemKind::Outfit, 200, engine::Color{0.5f, 0.4f, 1, 1}, engine::Color{1, 0.8f, 0.2f, 1}},
        {"GoldCannon", "Gold gun", ShopItemKind::Cannon, 60, engine::Color{0.95f, 0.7f, 0, 1}, engine::Color::White()}};
    return catalog;
}

// The steps share one world, so each starts from the bank and wardrobe the previous one left: 100
// - 40 = 60, unchanged by the repeat and by the refused 200, then 60 - 60 = 0. The last step also
// shows that a price equal to the whole bank is still affordable.
TEST(ShopPurchase, ABuyLowersTheStoredBankAndStoresTheItemTogether) {
    struct Step {
        const char* item;
        Result result;
        int gold;
        const char* wardrobe;
    };
    // From a bank of 100: an outfit, the same again (worn, not paid twice), one too dear, a cannon colour.
    const Step steps[] = {
        {"Ember", Result::Bought, 60, R"({"Owned":["Ember"],"Outfit":"Ember","Cannon":""})"},
        {"Ember", Result::Worn, 60, R"({"Owned":["Ember"],"Outfit":"Ember","Cannon":""})"},
        {"Royal", Result::TooDear, 60, R"({"Owned":["Ember"],"Outfit":"Ember","Cannon":""})"},
        {"GoldCannon", Result::Bought, 0, R"({"Owned":["Ember","GoldCannon"],"Outfit":"Ember","Cannon":"GoldCannon"})"},
    };
    campaign_tests::CampaignWorld w;
    auto catalog = Catalog();
    w.store->SetInt("Currency", 100);
    // These two keys have nothing to do with buying; they are seeded so that the end of the test
    // can show that purchases leave them alone.
    w.store->SetInt("LevelProgress", 2);
    w.store->SetFloat("Xp", 12.5f);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        // The result of Find is dereferenced unchecked, so every id in the steps must exist in the
        // catalogue.
        SaveManager::Purchase purchase = w.save->Buy(*catalog->Find(step.item));
        EXPECT_EQ(purchase.result, step.result);
        EXPECT_EQ(purchase.gold, step.gold);
        EXPECT_EQ(w.store->GetInt("Currency"), step.gold);
        // The wardrobe is compared as text, so key order and spacing count as well as the
        // contents.
        EXPECT_EQ(w.store->GetString("Wardrobe"), step.wardrobe);
    }
    // The old keys keep what they held.
    EXPECT_EQ(w.store->GetInt("LevelProgress"), 2);
    EXPECT_EQ(w.store->GetFloat("Xp"), 12.5f);
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(ShopPurchase, AnItemThatCannotBeSoldChangesNothing) {
    campaign_tests::CampaignWorld w;
    w.store->SetInt("Currency", 100);
    // Subtracting a price of -5 would raise the bank from 100 to 105, so the refusal has to come
    // before any gold is moved.
    ShopItem negative{"Odd", "Odd", ShopItemKind::Outfit, -5, engine::Color::White(), engine::Color::White()};
    EXPECT_EQ(w.save->Buy(negative).result, Result::Failed);
    EXPECT_EQ(w.store->GetInt("Currency"), 100);
    // The key must be absent altogether; an empty wardrobe written to the store would fail here.
    EXPECT_FALSE(w.store->GetString("Wardrobe").has_value());
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "SaveManager: shop item 'Odd' priced -5 cannot be sold; nothing is bought");
}

TEST(ShopPurchase, TheNextWinAddsToTheLoweredBankNotTheTotalFromBefore) {
    campaign_tests::CampaignWorld w;
    auto gold = std::make_shared<ItemPickedEvent>();
    w.AddView<RizevOderer::Gameplay::Hud>("Hud");
    auto* complete = w.AddView<RizevOderer::Runner::LevelCompleteScreen>("LevelComplete");
    engine::GameObject* shopObject = w.Make("Shop");
    shopObject->SetActive(false);
    shopObject->transform().SetParent(&w.viewRoot->transform(), false);
    shopObject->UseTransform<engine::RectTransform>();
    auto* shop = shopObject->AddComponent<ShopView>();
    shop->m_Catalog = Catalog();
    engine::GameObject* go = w.Make("Inventory");
    // Off until all four listeners have their events, so that the inventory is first enabled with
    // its wiring complete.
    go->SetActive(false);
    auto* inventory = go->AddComponent<Inventory>();
    inventory->m_GoldEventListener.m_Event = gold;
    inventory->m_KeyEventListener.m_Event = std::make_shared<ItemPickedEvent>();
    inventory->m_WinEventListener.m_Event = w.winEvent;
    inventory->m_LoseEventListener.m_Event = w.loseEvent;
    go->SetActive(true);
    // Stored before the boot, so that the inventory's total already stands at 100 when the menu is
    // reached.
    w.store->SetInt("Currency", 100);
    w.Boot(1);
    ASSERT_TRUE(w.RunUntil("MainMenu"));
    ASSERT_EQ(inventory->TotalGold(), 100);
    // Bought from the shop over the menu: the inventory's total follows the stored bank.
    shop->OnItemClicked(0);
    EXPECT_EQ(w.store->GetInt("Currency"), 60);
    EXPECT_EQ(inventory->TotalGold(), 60);
    ASSERT_TRUE(w.Press(*w.continueEvent, "LevelSelect"));
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
    // The event carries its amount in Count, which therefore has to be set before Raise.
    gold->Count = 10;
    gold->Raise();
    ASSERT_TRUE(w.Press(*w.winEvent, "Win 0"));
    // 60 left after the purchase plus 10 picked up gives 70; a total remembered from before the
    // purchase would give 110.
    EXPECT_EQ(w.store->GetInt("Currency"), 70);
    EXPECT_EQ(complete->GoldValue(), 70);
    EXPECT_EQ(inventory->TotalGold(), 70);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(ShopOutfit, TheRunnerWearsTheStoredOutfitAndCannonColourWhenItStarts) {
    struct Case {
        const char* wardrobe;
        engine::Color body, trim, cannon;
    };
    const engine::Color white = engine::Color::White(), grey{0.2f, 0.2f, 0.2f, 1}, gold{1, 0.8f, 0.2f, 1};
    const Case cases[] = {
        {nullptr, white, gold, grey},
        {R"({"Owned":["Ember"],"Outfit":"Ember","Cannon":""})", {0.9f, 0.3f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, grey},
        {R"({"Owned":["GoldCannon"],"Outfit":"","Cannon":"GoldCannon"})", white, gold, {0.95f, 0.7f, 0, 1}},
        // An id the catalogue no longer sells: the runner's own look.
        {R"({"Owned":["Gone"],"Outfit":"Gone","Cannon":"Gone"})", white, gold, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wardrobe ? c.wardrobe : "no wardrobe");
        campaign_tests::CampaignWorld w;
        // For the null case the key is left unset, which differs from storing an empty string. The
        // write comes before the runner is switched on, because the wardrobe is read when it
        // starts.
        if (c.wardrobe) w.store->SetString("Wardrobe", c.wardrobe);
        auto sharedBody = std::make_shared<engine::Material>(white);
        auto sharedTrim = std::make_shared<engine::Material>(gold);
        auto sharedCannon = std::make_shared<engine::Material>(grey);
        engine::GameObject* go = w.Make("Player");
        go->SetActive(false);
        auto* body = go->AddComponent<engine::MeshRenderer>();
        // Slot 0 is the body and slot 1 the trim; the checks below read the renderer's materials
        // by the same indices.
        body->SetSharedMaterials({sharedBody, sharedTrim});
        auto* barrel = w.Make("Barrel")->AddComponent<engine::MeshRenderer>();
        barrel->SetSharedMaterials({sharedCannon});
        auto* runner = go->AddComponent<RizevOderer::Runner::PlayerController>();
        runner->renderer = body;
        runner->m_Catalog = Catalog();
        runner->m_CannonRenderers = {barrel};
        go->SetActive(true);
        w.RunFrames(1);
        EXPECT_EQ(body->MaterialFor(0)->color, c.body);
        EXPECT_EQ(body->MaterialFor(1)->color, c.trim);
        EXPECT_EQ(barrel->MaterialFor(0)->color, c.cannon);
        // The shared materials, which every other runner wears, stay as they were.
        EXPECT_EQ(sharedBody->color, white);
        // The worn colours must land on materials of the runner's own: writing 0.95, 0.7, 0 into
        // the shared cannon material would show up here.
        EXPECT_EQ(sharedCannon->color, grey);
    }
}

} // namespace
