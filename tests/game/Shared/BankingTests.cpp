/*
 * Plays levels through the real level flow and checks when picked gold, XP and progress reach the
 * preference store. Raising the win or lose event only leaves a pending bank in the save manager;
 * it is written once frames have carried the flow into the Win or Lose state, or when the save
 * manager is destroyed. Tests therefore seed the store, play a level, pick gold, raise an event
 * and step frames, in that order.
 */
#include "engine/core/Log.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using RizevOderer::Gameplay::ItemPickedEvent;
using RizevOderer::Runner::Inventory;
using RizevOderer::Runner::LevelCompleteScreen;

namespace {

/// The flow of two scene levels with an inventory on its win and lose events and a level-complete card.
struct BankingWorld : campaign_tests::CampaignWorld {
    std::shared_ptr<ItemPickedEvent> gold = std::make_shared<ItemPickedEvent>();
    Inventory* inventory = nullptr;
    LevelCompleteScreen* complete = nullptr;
    BankingWorld() {
        complete = AddView<LevelCompleteScreen>("LevelComplete");
        engine::GameObject* go = Make("Inventory");
        // Kept inactive until all four listeners have their events, so the inventory does not wake
        // with them unset. Win and lose are the same event objects that Boot gives the sequence
        // manager, so one Raise reaches both.
        go->SetActive(false);
        inventory = go->AddComponent<Inventory>();
        inventory->m_GoldEventListener.m_Event = gold;
        inventory->m_KeyEventListener.m_Event = std::make_shared<ItemPickedEvent>();
        inventory->m_WinEventListener.m_Event = winEvent;
        inventory->m_LoseEventListener.m_Event = loseEvent;
        go->SetActive(true);
        Boot(2);
    }
    // The amount travels in the event object itself, so Count has to be set before Raise.
    void Pick(int count) {
        gold->Count = count;
        gold->Raise();
    }
};

TEST(Banking, AWonLevelsGoldXpAndProgressAreStoredTogetherWhenTheWinStateComes) {
    BankingWorld w;
    // Seeded before PlayLevel steps any frames, in time for the inventory to read it at its start.
    w.store->SetInt("Currency", 100);
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    w.Pick(30);
    w.winEvent->Raise();
    // The win event alone stores nothing: a kill now replays the level without a doubled bank.
    EXPECT_EQ(w.store->GetInt("Currency"), 100);
    EXPECT_EQ(w.store->GetInt("LevelProgress"), std::nullopt);
    EXPECT_TRUE(w.save->HasPendingBank());
    // Stepping into the win state writes gold and progress together: 100 + 30 = 130. The card and
    // the inventory must then show that same total.
    ASSERT_TRUE(w.RunUntil("Win 0")) << w.State();
    EXPECT_EQ(w.store->GetInt("Currency"), 130);
    EXPECT_EQ(w.store->GetInt("LevelProgress"), 1);
    EXPECT_FALSE(w.save->HasPendingBank());
    EXPECT_EQ(w.complete->GoldValue(), 130);
    EXPECT_EQ(w.inventory->TotalGold(), 130);
}

TEST(Banking, TheCardShowsTheBankAsStoredWhenAnotherCopyAddedToIt) {
    BankingWorld w;
    w.store->SetInt("Currency", 100);
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    // Read by the inventory at its start; another copy of the game banks 7 since.
    w.store->SetInt("Currency", 107);
    w.Pick(30);
    w.winEvent->Raise();
    ASSERT_TRUE(w.RunUntil("Win 0")) << w.State();
    // The 30 is added to what is stored at the time of writing, 107 + 30 = 137. Writing the
    // inventory's own sum would give 130 and lose the other copy's 7.
    EXPECT_EQ(w.store->GetInt("Currency"), 137);
    EXPECT_EQ(w.complete->GoldValue(), 137);
    EXPECT_EQ(w.inventory->TotalGold(), 137);
}

TEST(Banking, ALostLevelsXpIsStoredWhenTheLoseStateComesAndItsGoldNever) {
    BankingWorld w;
    w.store->SetInt("Currency", 100);
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    w.Pick(30);
    w.loseEvent->Raise();
    // A loss holds a bank too, but only for its XP; the 30 gold never joins it, so Currency stays
    // at 100.
    EXPECT_TRUE(w.save->HasPendingBank());
    ASSERT_TRUE(w.RunUntil("Lose 0")) << w.State();
    EXPECT_FALSE(w.save->HasPendingBank());
    EXPECT_EQ(w.store->GetInt("Currency"), 100);
    EXPECT_EQ(w.store->GetFloat("Xp"), 0.0f) << "no runner ran, so 0 XP; stored all the same";
    EXPECT_EQ(w.store->GetInt("LevelProgress"), std::nullopt);
}

TEST(Banking, AnAttemptQuitFromThePauseCardLosesItsGoldAsALossDoes) {
    // 3 coins picked, then quit; the level played again picks its 10 and is won: 10 banked, not 13. The same
    // after a loss, for comparison.
    for (const char* leave : {"quit", "lose"}) {
        SCOPED_TRACE(leave);
        BankingWorld w;
        w.store->SetInt("Currency", 100);
        ASSERT_TRUE(w.PlayLevel(0)) << w.State();
        w.Pick(3);
        if (std::string(leave) == "quit") {
            ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 0"));
            // Leaving for the main menu must clear the attempt's gold at once, since the inventory
            // lives on into the next attempt.
            ASSERT_TRUE(w.Press(*w.backEvent, "MainMenu"));
            EXPECT_EQ(w.inventory->TempGold(), 0);
            ASSERT_TRUE(w.PlayLevel(0)) << w.State();
        } else {
            // After a loss, continue leads straight back into the same level, so this branch needs
            // no way through the menus.
            ASSERT_TRUE(w.Press(*w.loseEvent, "Lose 0"));
            ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
        }
        EXPECT_EQ(w.store->GetInt("Currency"), 100);
        w.Pick(10);
        ASSERT_TRUE(w.Press(*w.winEvent, "Win 0"));
        EXPECT_EQ(w.store->GetInt("Currency"), 110);
        EXPECT_EQ(w.complete->GoldValue(), 110);
        EXPECT_EQ(w.inventory->TotalGold(), 110);
    }
}

TEST(Banking, APauseThatContinuesKeepsTheAttemptsGold) {
    BankingWorld w;
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    w.Pick(3);
    ASSERT_TRUE(w.Press(*w.pauseEvent, "Pause 0"));
    // Pausing and continuing stays within one attempt. With nothing stored beforehand the bank
    // starts at 0, so 3 + 7 = 10.
    ASSERT_TRUE(w.Press(*w.continueEvent, "Gameplay 0"));
    w.Pick(7);
    ASSERT_TRUE(w.Press(*w.winEvent, "Win 0"));
    EXPECT_EQ(w.store->GetInt("Currency"), 10);
}

TEST(Banking, AHeldBankIsStoredWhenTheSaveManagerGoes) {
    BankingWorld w;
    ASSERT_TRUE(w.PlayLevel(0)) << w.State();
    w.Pick(4);
    w.winEvent->Raise();
    // Destroyed at once, with no frame after the win event, so the flow cannot reach its win
    // state. The 4 gold can only come from the pending bank being written on the way out; `w.save`
    // is not to be used after this.
    engine::Object::DestroyImmediate(&w.save->gameObject());
    EXPECT_EQ(w.store->GetInt("Currency"), 4);
    EXPECT_EQ(w.store->GetInt("LevelProgress"), std::nullopt) << "progress only with the win state";
}

} // namespace
