#pragma once
#include "game/Core/Singleton/AbstractSingleton.h"
#include "game/Runner/ISavedSettings.h"

namespace RizevOderer::Runner {

/// The player's graphics quality level: applied from the store when enabled (2 when none is stored) and
/// stored again when disabled, when the application is paused or loses focus, and before the save manager
/// goes. A level set for the run only (--quality) stays in force and is never taken for the player's choice.
class QualityManager : public Core::AbstractSingleton<QualityManager>, public ISavedSettings {
  public:
    BR_COMPONENT(QualityManager)

    static constexpr int k_DefaultLevel = 2;

    int QualityLevel() const { return m_QualityLevel; }
    /// Chooses the level (clamped into the engine's levels) and switches the engine to it when it differs.
    void SetQualityLevel(int qualityLevel);
    /// A quality slider's value as a level: truncated toward zero (3.7 gives 3).
    static int LevelFromSlider(float value);
    /// Bindable for a slider's change.
    void SetQualityLevelFromSlider(float value) { SetQualityLevel(LevelFromSlider(value)); }

    void SaveSettings(SaveManager& saveManager) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    void Apply(int qualityLevel);
    void SaveIfStoreThere();

    int m_QualityLevel = k_DefaultLevel;
    /// Loaded from the store or chosen by the player, so worth storing; the stand-in used without a save
    /// manager is not.
    bool m_IsPlayersChoice = false;
    bool m_ReportedNoSaveManager = false;
};

} // namespace RizevOderer::Runner
