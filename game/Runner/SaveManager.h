#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Core/Data/AudioSettings.h"
#include "game/Runner/ShopItem.h"
#include "game/Runner/Wardrobe.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RizevOderer::Runner {

/// The one reader and writer of the saved level progress, currency, XP, audio settings and quality level.
/// Values are read from the store each time and clamped to what they can mean, never trusted.
class SaveManager : public engine::Component {
  public:
    BR_COMPONENT(SaveManager)

    static constexpr const char* k_LevelProgress = "LevelProgress";
    static constexpr const char* k_Currency = "Currency";
    static constexpr const char* k_Xp = "Xp";
    static constexpr const char* k_AudioSettings = "AudioSettings";
    static constexpr const char* k_QualityLevel = "QualityLevel";
    static constexpr const char* k_Wardrobe = "Wardrobe";

    /// The registered save manager, or null: it is never searched for or created.
    static SaveManager* Instance() { return s_Instance.Get(); }

    /// The bank around one commit: as stored before it and after it.
    struct BankChange {
        int goldBefore = 0;
        int gold = 0;
        float xpBefore = 0.0f;
        float xp = 0.0f;
        /// The change reached the file (false when it failed or the store is kept in memory).
        bool stored = false;
    };
    /// What a finished level adds to the bank: gold (nothing on a loss) and XP. Held until CommitBank, so
    /// that a won level's bank and its progress are stored together; `onBanked` then gets the bank as stored.
    void AddToBank(std::optional<int> gold, float xp, std::function<void(const BankChange&)> onBanked = {});
    /// Writes what AddToBank holds and, when given, the level progress in one transaction: a kill leaves all
    /// of it or none. Gold and XP are added to what is stored at that moment (another copy of the game on
    /// the same folder loses nothing), stopping at the largest value they hold.
    BankChange CommitBank(std::optional<int> levelProgress = std::nullopt);
    bool HasPendingBank() const { return m_Pending.has_value(); }

    /// A count plus more, stopping at the largest int instead of wrapping round to negative.
    static int AddedCount(int total, int count);
    /// XP plus more, stopping at the largest finite float.
    static float AddedXp(float total, float xp);

    /// Index of the highest unlocked level; 0 when absent or negative.
    int LevelProgress() const;
    void SetLevelProgress(int levelProgress);
    /// Gold banked; 0 when absent or negative.
    int Currency() const;
    void SetCurrency(int currency);
    /// XP banked; 0 when absent, negative, NaN or infinite.
    float XP() const;
    /// A NaN or infinite value is refused with an error line; the stored value stays.
    void SetXP(float xp);
    /// A level is stored that reads as an integer (a row of another type is reported and counts as none).
    bool IsQualityLevelSaved() const;
    /// The stored quality level, clamped into the engine's levels; 0 when absent.
    int QualityLevel() const;
    void SetQualityLevel(int qualityLevel);
    /// The stored audio settings; a new record when absent (see PlayerPrefsUtils::Read for bad text).
    Core::AudioSettings LoadAudioSettings() const;
    void SaveAudioSettings(const Core::AudioSettings& audioSettings);

    /// What the shop sold and what the runner wears; a new record when absent. Static, so that the race's
    /// runner reads it where no save manager is (the race scene).
    static Wardrobe LoadWardrobe();

    /// The outcome of a purchase, with the bank as stored after it.
    struct Purchase {
        enum class Result { Bought, Worn, TooDear, Failed } result = Result::Failed;
        int gold = 0;
    };
    /// Buys `item` and wears it: the stored bank lowered by its price and the item stored in one transaction,
    /// so a kill leaves both or neither, and the next win adds to the lowered bank. An item owned already is
    /// only worn; one whose price the stored bank does not hold changes nothing.
    Purchase Buy(const ShopItem& item);

    void Awake() override;
    void OnDestroy() override;

  private:
    /// A stored count, 0 when negative: said once per value while the key holds it.
    int StoredCount(const char* key) const;
    /// Whether `value` of `key` is new to the error log (and now reported).
    bool FirstReport(const char* key, const std::string& value) const;

    struct PendingBank {
        std::optional<int> gold;
        float xp = 0.0f;
        std::vector<std::function<void(const BankChange&)>> onBanked;
    };
    std::optional<PendingBank> m_Pending;
    mutable std::map<std::string, std::string> m_Reported;
    static engine::Ref<SaveManager> s_Instance;
};

} // namespace RizevOderer::Runner
