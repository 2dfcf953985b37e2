#pragma once
#include "engine/core/Ref.h"
#include "game/Core/Singleton/AbstractSingleton.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/GenericGameEventListener.h"

#include <functional>
#include <optional>

namespace RizevOderer::Gameplay {
class Hud;
}

namespace RizevOderer::Runner {

class LevelCompleteScreen;

/// Gold, keys and XP gathered in a level: shown on the HUD while it plays, banked through the save manager
/// when the level is won (gold and XP) or lost (XP only), and shown on the level-complete card as stored.
/// In the flow the bank is stored when the win or lose state comes, together with the level progress.
class Inventory : public Core::AbstractSingleton<Inventory> {
  public:
    BR_COMPONENT(Inventory)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    int TempGold() const { return m_TempGold; }
    int TotalGold() const { return m_TotalGold; }
    float TempXp() const { return m_TempXp; }
    float TotalXp() const { return m_TotalXp; }
    int TempKeys() const { return m_TempKeys; }
    /// The level was left from its pause card: its gold is lost, as on a loss. Its XP stays gathered and the
    /// HUD's gold label stays as it was (a loss leaves both so too, and banks the XP).
    void OnLevelQuit();
    /// The shop spent from the bank: `bankedGold` is the bank as stored after it, which becomes the total.
    void OnPurchased(int bankedGold) { m_TotalGold = bankedGold; }

    Core::GenericGameEventListener m_GoldEventListener;
    Core::GenericGameEventListener m_KeyEventListener;
    Core::GenericGameEventListener m_WinEventListener;
    Core::GenericGameEventListener m_LoseEventListener;

    static constexpr float k_MilestoneFactor = 1.2f;
    static constexpr const char* k_InvalidEventError = "Invalid event type!";

  private:
    void OnGoldPicked();
    void OnKeyPicked();
    void OnLevelCompleted();
    void OnLevelLost();
    /// Hands the level's gold (none on a loss) and XP to the save manager; `banked` gets the bank as stored.
    void Bank(std::optional<int> gold, float xp, std::function<void(const SaveManager::BankChange&)> banked);
    /// Takes the stored bank as the totals, and fills the level-complete card when `stars` is not negative.
    void ShowBanked(const SaveManager::BankChange& bank, int stars);
    /// The count of an item event being raised; nothing (with an error line) when it is of another type or
    /// carries no count.
    bool PickedCount(const Core::GenericGameEventListener& listener, const char* what, int& count) const;
    /// Fetches the two views once the UI manager has collected its views (it may start after this).
    void FetchViews();

    int m_TempGold = 0;
    int m_TotalGold = 0;
    float m_TempXp = 0.0f;
    float m_TotalXp = 0.0f;
    int m_TempKeys = 0;
    engine::Ref<Gameplay::Hud> m_Hud;
    engine::Ref<LevelCompleteScreen> m_LevelCompleteScreen;
    bool m_ViewsFetched = false;
};

} // namespace RizevOderer::Runner
