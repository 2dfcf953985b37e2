#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Core/Data/AudioSettings.h"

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

    /// The registered save manager, or null: it is never searched for or created.
    static SaveManager* Instance() { return s_Instance.Get(); }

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

    void Awake() override;
    void OnDestroy() override;

  private:
    static engine::Ref<SaveManager> s_Instance;
};

} // namespace RizevOderer::Runner
