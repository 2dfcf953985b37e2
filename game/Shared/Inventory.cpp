#include "game/Shared/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Slider.h"
#include "game/Core/UI/UIManager.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LoadLevelFromDef.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/SequenceManager.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"

#include <algorithm>
#include <cfloat>
#include <limits>

namespace RizevOderer::Runner {

namespace {
// Counts and the bank stop at the largest value they hold instead of wrapping round to negative (no
// count is ever taken away, so none can fall below zero).
int Added(int total, int count) { return SaveManager::AddedCount(total, count); }
float Added(float total, float xp) { return SaveManager::AddedXp(total, xp); }
} // namespace

void Inventory::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_GoldEventListener);
    BR_FIELD(v, m_KeyEventListener);
    BR_FIELD(v, m_WinEventListener);
    BR_FIELD(v, m_LoseEventListener);
}

void Inventory::OnEnable() {
    m_GoldEventListener.Subscribe();
    m_KeyEventListener.Subscribe();
    m_WinEventListener.Subscribe();
    m_LoseEventListener.Subscribe();
}

void Inventory::OnDisable() {
    m_GoldEventListener.Unsubscribe();
    m_KeyEventListener.Unsubscribe();
    m_WinEventListener.Unsubscribe();
    m_LoseEventListener.Unsubscribe();
}

void Inventory::Start() {
    m_GoldEventListener.EventHandler = [this] { OnGoldPicked(); };
    m_KeyEventListener.EventHandler = [this] { OnKeyPicked(); };
    m_WinEventListener.EventHandler = [this] { OnLevelCompleted(); };
    m_LoseEventListener.EventHandler = [this] { OnLevelLost(); };
    m_TempGold = 0;
    m_TempXp = 0.0f;
    m_TempKeys = 0;
    if (SaveManager* save = SaveManager::Instance()) {
        m_TotalGold = save->Currency();
        m_TotalXp = save->XP();
    } else {
        engine::Log::Error("Inventory on '" + gameObject().name() +
                           "': no save manager; the banked gold and XP start at 0 and are not stored");
    }
    FetchViews();
}

void Inventory::FetchViews() {
    if (m_ViewsFetched) return;
    Core::UIManager* ui = Core::UIManager::Instance();
    // The UI manager collects its views in its own first update, which may come after this one's.
    if (!ui || !ui->started()) return;
    m_ViewsFetched = true;
    m_Hud = ui->GetView<Gameplay::Hud>();
    m_LevelCompleteScreen = ui->GetView<LevelCompleteScreen>();
    if (!m_Hud)
        engine::Log::Error("Inventory: the UI manager has no Hud view; gold and XP are not shown while playing");
    if (!m_LevelCompleteScreen)
        engine::Log::Error("Inventory: the UI manager has no LevelCompleteScreen view; a won level's totals are not "
                           "shown");
}

bool Inventory::PickedCount(const Core::GenericGameEventListener& listener, const char* what, int& count) const {
    auto* picked = dynamic_cast<Gameplay::ItemPickedEvent*>(listener.m_Event.get());
    if (!picked) {
        engine::Log::Error(k_InvalidEventError);
        return false;
    }
    if (picked->Count < 0) {
        engine::Log::Error(std::string("Inventory: a ") + what + " event raised without its Count; nothing is added");
        return false;
    }
    count = picked->Count;
    return true;
}

void Inventory::OnGoldPicked() {
    int count = 0;
    if (!PickedCount(m_GoldEventListener, "gold", count)) return;
    m_TempGold = Added(m_TempGold, count);
    FetchViews();
    // The level's own gold, not the bank.
    if (Gameplay::Hud* hud = m_Hud.Get()) hud->SetGoldValue(m_TempGold);
}

void Inventory::OnKeyPicked() {
    int count = 0;
    if (!PickedCount(m_KeyEventListener, "key", count)) return;
    m_TempKeys = Added(m_TempKeys, count);
}

void Inventory::OnLevelCompleted() {
    const int gold = m_TempGold;
    const float xp = m_TempXp;
    const int keys = m_TempKeys;
    m_TempGold = 0;
    m_TempXp = 0.0f;
    engine::Ref<Inventory> self = this;
    Bank(gold, xp, [self, keys](const SaveManager::BankChange& bank) {
        if (Inventory* inventory = self.Get()) inventory->ShowBanked(bank, keys);
    });
}

void Inventory::OnLevelLost() {
    // The level's gold is lost; its XP stays banked.
    const float xp = m_TempXp;
    m_TempGold = 0;
    m_TempXp = 0.0f;
    engine::Ref<Inventory> self = this;
    Bank(std::nullopt, xp, [self](const SaveManager::BankChange& bank) {
        if (Inventory* inventory = self.Get()) inventory->ShowBanked(bank, -1);
    });
}

void Inventory::OnLevelQuit() { m_TempGold = 0; }

void Inventory::Bank(std::optional<int> gold, float xp, std::function<void(const SaveManager::BankChange&)> banked) {
    SaveManager* save = SaveManager::Instance();
    if (!save) {
        // Nothing is stored: the bank goes on in memory.
        SaveManager::BankChange bank{m_TotalGold, gold ? Added(m_TotalGold, *gold) : m_TotalGold, m_TotalXp,
                                     Added(m_TotalXp, xp), false};
        banked(bank);
        return;
    }
    // Stored with the level's progress when the flow's win or lose state comes (the same transaction, so a
    // kill between the two can neither lose nor double it); without a flow, at once.
    save->AddToBank(gold, xp, std::move(banked));
    if (!Gameplay::SequenceManager::Registered()) save->CommitBank();
}

void Inventory::ShowBanked(const SaveManager::BankChange& bank, int stars) {
    // The bank as stored, which another copy of the game on the same folder may have added to meanwhile.
    m_TotalGold = bank.gold;
    m_TotalXp = bank.xp;
    if (stars < 0) return;
    FetchViews();
    if (LevelCompleteScreen* screen = m_LevelCompleteScreen.Get()) {
        screen->SetGoldValue(bank.gold);
        if (engine::Slider* slider = screen->XpSlider()) {
            // The bar runs from the XP banked before this level to a milestone a little past the new total.
            slider->SetMinValue(bank.xpBefore);
            slider->SetMaxValue(std::min(bank.xp * k_MilestoneFactor, FLT_MAX));
        }
        screen->SetXpValue(bank.xp);
        screen->SetStarCount(stars);
    }
}

void Inventory::Update() {
    FetchViews();
    Gameplay::Hud* hud = m_Hud.Get();
    if (!hud || !hud->gameObject().activeSelf()) return;
    // The bar's range first, so the value is not clamped into the range it had before.
    auto* sequence = Gameplay::SequenceManager::Registered();
    auto* level = dynamic_cast<LoadLevelFromDef*>(sequence ? sequence->CurrentLevel().get() : nullptr);
    engine::Slider* slider = hud->XpSlider();
    if (slider && level && level->m_LevelDefinition) {
        const float length = level->m_LevelDefinition->LevelLength;
        // Set only when it differs: each change lays the bar out again.
        if (slider->minValue() != 0.0f) slider->SetMinValue(0.0f);
        if (slider->maxValue() != length) slider->SetMaxValue(length);
    }
    // A knocked-out runner is gone from the scene: nothing more is run, so nothing more is earned.
    if (PlayerController* runner = PlayerController::Instance()) {
        m_TempXp += runner->Speed() * engine::Time::deltaTime();
        hud->SetXpValue(m_TempXp);
    }
}

} // namespace RizevOderer::Runner
