/*
 * Checks how the inventory gathers gold, keys and XP during a level and what it banks when the
 * level ends. Pick-ups arrive as item events carrying a count, XP grows with the distance the
 * runner covers while the HUD shows, and the win and lose events move the level's amounts into the
 * store. A win banks gold and XP, a loss banks XP only, and a quit banks neither. The fixture
 * raises the events by hand and steps time in fixed frames, so the amounts can be worked out in
 * advance. The remaining tests cover saturation, malformed events, a disabled inventory and absent
 * views.
 */
#include "engine/data/AssetRegistry.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/PlayerController.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using RizevOderer::Gameplay::Hud;
using RizevOderer::Gameplay::ItemPickedEvent;
using RizevOderer::Runner::Inventory;
using RizevOderer::Runner::LevelCompleteScreen;
using RizevOderer::Runner::PlayerController;
using Names = std::vector<std::string>;

namespace {

/// The boot scene's services with a HUD and a level-complete card, an inventory on the four events, and a
/// runner held at a fixed pace (its own update off) so that the XP it earns is exact.
struct InventoryWorld : campaign_tests::CampaignWorld {
    // Item events of the fixture's own; the win and lose events come from the base world.
    std::shared_ptr<ItemPickedEvent> gold = std::make_shared<ItemPickedEvent>();
    std::shared_ptr<ItemPickedEvent> keys = std::make_shared<ItemPickedEvent>();
    // Plain observers of components on scene objects. The two view pointers stay null when the
    // fixture is built without views.
    Inventory* inventory = nullptr;
    Hud* hud = nullptr;
    LevelCompleteScreen* complete = nullptr;
    PlayerController* runner = nullptr;

    // `views` false leaves the UI manager without the HUD and the card. `inventoryFirst` makes the
    // inventory before them, to show that the order of creation does not matter.
    explicit InventoryWorld(bool views = true, bool inventoryFirst = false) {
        if (inventoryFirst) MakeInventory();
        if (views) {
            hud = AddView<Hud>("Hud");
            complete = AddView<LevelCompleteScreen>("LevelComplete");
            for (int i = 0; i < 3; ++i) {
                // Three star images under the card, so that StarsShown() has real objects to
                // count.
                engine::GameObject* star = Make("Star" + std::to_string(i));
                star->transform().SetParent(&complete->transform(), false);
                complete->m_Stars.emplace_back(star->AddComponent<engine::Image>());
            }
        }
        if (!inventoryFirst) MakeInventory();
    }
    void MakeInventory() {
        engine::GameObject* go = Make("Inventory");
        // Inactive while it is put together, so that its listeners have their events by the time
        // it is enabled and subscribes.
        go->SetActive(false);
        inventory = go->AddComponent<Inventory>();
        inventory->m_GoldEventListener.m_Event = gold;
        inventory->m_KeyEventListener.m_Event = keys;
        inventory->m_WinEventListener.m_Event = winEvent;
        inventory->m_LoseEventListener.m_Event = loseEvent;
        go->SetActive(true);
    }
    void Runner(float pace) {
        engine::GameObject* go = Make("Player");
        go->SetTag("Player");
        runner = go->AddComponent<PlayerController>();
        // With its own update off nothing changes the pace, and the distance is simply pace times
        // time.
        runner->SetEnabled(false);
        runner->motion.m_Speed = pace;
    }
    void Pick(ItemPickedEvent& event, int count) {
        // The count travels on the event object itself and has to be set before the raise. It
        // stays there afterwards, so a later bare Raise() would repeat it.
        event.Count = count;
        event.Raise();
    }
    void ShowHud() { RizevOderer::Core::UIManager::Instance()->Show(hud, true); }
    // Counts the star objects that are switched on, apart from the number the card reports for
    // itself.
    int StarsShown() const {
        int n = 0;
        for (const auto& s : complete->m_Stars)
            n += s->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

/// 30 gold in three pick-ups, 2 keys and 120 XP (80 frames of 1/8 s at 12 units a second) in one level.
void PlayTheExampleLevel(InventoryWorld& w) {
    // The bank is stored before the first frame so that the inventory starts from 100 gold and
    // 1000 XP.
    w.store->SetInt("Currency", 100);
    w.store->SetFloat("Xp", 1000.0f);
    w.RunFrames(1);
    w.Runner(12.0f);
    w.ShowHud();
    for (int i = 0; i < 3; ++i)
        w.Pick(*w.gold, 10);
    w.Pick(*w.keys, 1);
    w.Pick(*w.keys, 1);
    // Each frame adds 12 x 0.125 = 1.5 XP, and 80 of them make 120. These values are exact in
    // binary, so the sum can be compared with ASSERT_EQ.
    w.RunFrames(80, 0.125f);
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_EQ(w.inventory->TempXp(), 120.0f);
    ASSERT_EQ(w.hud->GoldValue(), 30);
    ASSERT_EQ(w.hud->XpValue(), 120.0f);
}

TEST(InventoryBanking, AWonLevelBanksGoldAndXpAndFillsTheCard) {
    InventoryWorld w;
    PlayTheExampleLevel(w);
    // No frame runs between this raise and the checks: the banking happens inside the raise.
    w.winEvent->Raise();
    EXPECT_EQ(w.store->GetInt("Currency"), 130);
    EXPECT_EQ(w.store->GetFloat("Xp"), 1120.0f);
    EXPECT_EQ(w.complete->GoldValue(), 130);
    // The card's bar starts at the XP held before the level and ends a fifth above the new total:
    // 1120 x 1.2 = 1344.
    EXPECT_EQ(w.complete->XpSlider()->minValue(), 1000.0f);
    EXPECT_EQ(w.complete->XpSlider()->maxValue(), 1120.0f * 1.2f);
    // 1.2f is not exactly 1.2, so the product is compared with 1344 within a tolerance, and with
    // the same float expression exactly.
    EXPECT_NEAR(w.complete->XpSlider()->maxValue(), 1344.0f, 1e-3f);
    EXPECT_EQ(w.complete->XpValue(), 1120.0f);
    // One star for each of the two keys picked up, both in the card's own count and in the objects
    // shown.
    EXPECT_EQ(w.complete->StarCount(), 2);
    EXPECT_EQ(w.StarsShown(), 2);
    EXPECT_EQ(w.inventory->TempGold(), 0);
    EXPECT_EQ(w.inventory->TempXp(), 0.0f);
    EXPECT_EQ(w.inventory->TempKeys(), 2) << "keys count on across levels";
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryBanking, ALostLevelLosesItsGoldAndKeepsItsXp) {
    InventoryWorld w;
    PlayTheExampleLevel(w);
    w.loseEvent->Raise();
    // The 30 gold of the level is dropped, while its 120 XP is added to the stored 1000.
    EXPECT_EQ(w.store->GetInt("Currency"), 100);
    EXPECT_EQ(w.store->GetFloat("Xp"), 1120.0f);
    EXPECT_EQ(w.inventory->TempGold(), 0);
    EXPECT_EQ(w.inventory->TotalGold(), 100);
    EXPECT_EQ(w.inventory->TotalXp(), 1120.0f);
    EXPECT_EQ(w.hud->GoldValue(), 30) << "the HUD's gold label is left as it was";
    // The next level's gold starts from nothing and is banked on a win.
    w.Pick(*w.gold, 5);
    w.winEvent->Raise();
    // 100 + 5 = 105; a total of 135 would mean that the lost 30 had been kept.
    EXPECT_EQ(w.store->GetInt("Currency"), 105);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryBanking, AQuitLevelLosesItsGoldAndKeepsItsXpAndTheHudsLabelUnbanked) {
    InventoryWorld w;
    PlayTheExampleLevel(w);
    // Called directly, since a quit has no event among the four the inventory listens to.
    w.inventory->OnLevelQuit();
    EXPECT_EQ(w.inventory->TempGold(), 0);
    EXPECT_EQ(w.inventory->TempXp(), 120.0f) << "nothing is banked on a quit; the XP gathered stays";
    EXPECT_EQ(w.hud->GoldValue(), 30) << "the HUD's gold label is left as it was, as on a loss";
    EXPECT_EQ(w.store->GetInt("Currency"), 100);
    EXPECT_EQ(w.store->GetFloat("Xp"), 1000.0f);
    w.Pick(*w.gold, 10);
    // The label jumps from the stale 30 to 10 and not to 40, because the level's gold was reset by
    // the quit.
    EXPECT_EQ(w.hud->GoldValue(), 10);
    w.winEvent->Raise();
    EXPECT_EQ(w.store->GetInt("Currency"), 110);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryBanking, TheBankAndTheCountsStopAtTheLargestValueTheyHold) {
    InventoryWorld w;
    w.store->SetInt("Currency", INT_MAX);
    // 3e38 fits in a float, whose largest value is about 3.4e38; the 5e37 earned below makes
    // 3.5e38, which does not.
    w.store->SetFloat("Xp", 3e38f);
    w.RunFrames(1);
    // 5e37 XP in a level: enough to carry the banked XP past the largest float.
    w.Runner(5e37f);
    w.ShowHud();
    w.Pick(*w.gold, 8);
    w.Pick(*w.keys, INT_MAX);
    // One more on a full count, where a plain int addition would overflow.
    w.Pick(*w.keys, 1);
    // Eight frames of 1/8 s are one second, so the runner earns its 5e37 XP once.
    w.RunFrames(8, 0.125f);
    ASSERT_EQ(w.inventory->TempGold(), 8);
    w.winEvent->Raise();
    EXPECT_EQ(w.store->GetInt("Currency"), INT_MAX);
    EXPECT_EQ(w.inventory->TotalGold(), INT_MAX);
    EXPECT_EQ(w.complete->GoldValue(), INT_MAX);
    EXPECT_EQ(w.store->GetFloat("Xp"), FLT_MAX) << "never infinite, so it is stored";
    EXPECT_EQ(w.inventory->TotalXp(), FLT_MAX);
    EXPECT_EQ(w.complete->XpValue(), FLT_MAX);
    // The bar's end is a fifth above a total that is already at the limit, so it has to be held at
    // FLT_MAX as well.
    EXPECT_EQ(w.complete->XpSlider()->maxValue(), FLT_MAX);
    EXPECT_EQ(w.inventory->TempKeys(), INT_MAX);
    // A level's own gold stops the same way, and so does the XP a lost level banks.
    w.Pick(*w.gold, INT_MAX);
    // The first pick fills the count and the second must leave it there.
    w.Pick(*w.gold, INT_MAX);
    EXPECT_EQ(w.inventory->TempGold(), INT_MAX);
    EXPECT_EQ(w.hud->GoldValue(), INT_MAX);
    w.RunFrames(8, 0.125f);
    w.loseEvent->Raise();
    EXPECT_EQ(w.store->GetFloat("Xp"), FLT_MAX);
    EXPECT_EQ(w.store->GetInt("Currency"), INT_MAX);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryXp, TheDistanceRunWhileTheHudShowsAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        InventoryWorld w;
        w.RunFrames(1);
        w.Runner(9.0f);
        // One full second with the HUD hidden; the distance covered in it must not count.
        w.RunFrames(fps, 1.0f / static_cast<float>(fps));
        EXPECT_EQ(w.inventory->TempXp(), 0.0f) << "nothing while the HUD is hidden";
        w.ShowHud();
        // Two seconds at 9 units a second make 18 XP, whatever the number of frames they are cut
        // into.
        w.RunFrames(2 * fps, 1.0f / static_cast<float>(fps));
        // Summed frame by frame in single precision: within ten millionths at these rates.
        EXPECT_NEAR(w.inventory->TempXp(), 18.0f, 18.0f * 1e-5f);
        const float run = w.inventory->TempXp();
        // Paused: the HUD gives way to another view; and at a time scale of 0 nothing is run.
        w.complete->Show();
        w.hud->Hide();
        w.RunFrames(fps, 1.0f / static_cast<float>(fps));
        // Compared exactly, because not even a rounding error may be added while the HUD is away.
        EXPECT_EQ(w.inventory->TempXp(), run);
    }
}

TEST(InventoryXp, NoRunnerNoXpAndNothingBreaks) {
    InventoryWorld w;
    w.RunFrames(1);
    w.ShowHud();
    // The HUD shows but there is no player object yet, and the inventory has to cope with that on
    // each frame.
    w.RunFrames(30);
    EXPECT_EQ(w.inventory->TempXp(), 0.0f);
    w.Runner(9.0f);
    // Four frames of 0.25 s at 9 units a second give 9 XP, so a runner that appears later is
    // picked up.
    w.RunFrames(4, 0.25f);
    EXPECT_EQ(w.inventory->TempXp(), 9.0f);
    // Knocked out: the runner's object is destroyed.
    engine::Object::Destroy(&w.runner->gameObject());
    // Destruction takes effect at the end of the frame, so this one still earns 9 x 0.25 = 2.25
    // XP.
    w.RunFrames(1, 0.25f);
    EXPECT_EQ(w.inventory->TempXp(), 11.25f) << "gone at the end of that frame";
    w.RunFrames(30);
    EXPECT_EQ(w.inventory->TempXp(), 11.25f);
    EXPECT_EQ(w.hud->XpValue(), 11.25f);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryXp, TheHudsBarSpansTheLengthOfTheLevelBuiltFromItsDefinition) {
    InventoryWorld w;
    w.Write("templates/Managers.json", R"({"name": "Managers", "components": [{"type": "GameManager"}]})");
    auto level = std::make_shared<RizevOderer::Runner::LevelDefinition>();
    level->LevelLength = 240.0f;
    // The first argument asks for no generated scene levels; the one level is the definition
    // passed in, built with the manager template written above.
    w.Boot(0, 0.0f, {level}, {engine::AssetRegistry::Current()->LoadTemplate("templates/Managers.json")});
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    // Here the flow itself shows the HUD; the test does not call ShowHud().
    EXPECT_EQ(RizevOderer::Core::UIManager::Instance()->CurrentView(), w.hud);
    w.Runner(12.0f);
    w.RunFrames(4, 0.25f);
    EXPECT_EQ(w.hud->XpSlider()->minValue(), 0.0f);
    // The bar's range is the level's length, so its value reads as the distance run: 12 of 240
    // after one second.
    EXPECT_EQ(w.hud->XpSlider()->maxValue(), 240.0f);
    EXPECT_EQ(w.hud->XpSlider()->value(), 12.0f);
}

TEST(InventoryEvents, AGoldOrKeyListenerOnAnotherKindOfEventIsAnErrorLine) {
    InventoryWorld w;
    auto plain = std::make_shared<RizevOderer::Core::GameEvent>();
    // Listeners are attached while the component is enabled, so the events are swapped while it is
    // off; enabling it again subscribes to the new ones.
    w.inventory->SetEnabled(false);
    w.inventory->m_GoldEventListener.m_Event = plain;
    w.inventory->m_KeyEventListener.m_Event = plain;
    w.inventory->SetEnabled(true);
    w.RunFrames(1);
    plain->Raise();
    // Two lines from one raise, because the gold and the key listener both hear the same plain
    // event.
    EXPECT_EQ(engine::Log::Errors(), (Names{"Invalid event type!", "Invalid event type!"}));
    EXPECT_EQ(w.inventory->TempGold(), 0);
    EXPECT_EQ(w.inventory->TempKeys(), 0);
}

TEST(InventoryEvents, AnItemEventWithoutItsCountAddsNothing) {
    InventoryWorld w;
    w.RunFrames(1);
    w.gold->Raise();
    // A negative count is treated like one that was never set: an error line, and the total is not
    // reduced.
    w.Pick(*w.keys, -1);
    EXPECT_EQ(w.inventory->TempGold(), 0);
    EXPECT_EQ(w.inventory->TempKeys(), 0);
    EXPECT_EQ(engine::Log::Errors(), (Names{"Inventory: a gold event raised without its Count; nothing is added",
                                            "Inventory: a key event raised without its Count; nothing is added"}));
}

TEST(InventoryEvents, DisabledItHearsNothing) {
    InventoryWorld w;
    w.RunFrames(1);
    w.inventory->SetEnabled(false);
    w.Pick(*w.gold, 10);
    w.winEvent->Raise();
    EXPECT_EQ(w.gold->ListenerCount(), 0u);
    EXPECT_EQ(w.winEvent->ListenerCount(), 0u);
    // Nothing has been written under the key at all, which differs from a stored 0.
    EXPECT_EQ(w.store->GetInt("Currency"), std::nullopt);
    w.inventory->SetEnabled(true);
    w.Pick(*w.gold, 10);
    // Exactly 10: the pick made while it was disabled is not delivered afterwards.
    EXPECT_EQ(w.inventory->TempGold(), 10);
}

TEST(InventoryViews, MadeBeforeTheUiManagerItStillFindsTheViews) {
    InventoryWorld w(true, true);
    // By the end of the first frame the inventory must know both views, although they were made
    // after it.
    w.RunFrames(1);
    w.Pick(*w.gold, 7);
    EXPECT_EQ(w.hud->GoldValue(), 7);
    w.winEvent->Raise();
    EXPECT_EQ(w.complete->GoldValue(), 7);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST(InventoryViews, WithoutTheViewsErrorLinesAndTheBankStillWorks) {
    // `hud` and `complete` are null in this world, so the test reads only the store and the log.
    InventoryWorld w(false);
    w.RunFrames(1);
    EXPECT_EQ(engine::Log::Errors(),
              (Names{"Inventory: the UI manager has no Hud view; gold and XP are not shown while playing",
                     "Inventory: the UI manager has no LevelCompleteScreen view; a won level's totals are not shown"}));
    w.Pick(*w.gold, 4);
    w.winEvent->Raise();
    w.RunFrames(3);
    EXPECT_EQ(w.store->GetInt("Currency"), 4);
    // Still two lines: the absent views are reported once at the start, not again on each pick,
    // win or frame.
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
}

} // namespace
