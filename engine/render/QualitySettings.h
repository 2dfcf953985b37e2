#pragma once
#include "engine/render/QualityLevel.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The graphics quality levels by index (0 lowest .. 5 highest; 2 is the default) and the current one.
/// The renderer reads the current level every frame, so a switch shows in the next frame.
class QualitySettings {
  public:
    static constexpr int k_DefaultLevel = 2;

    /// The level in force: the run's override when there is one, else the chosen level.
    static int GetQualityLevel();
    /// Chooses the level. Out-of-range indices are clamped into 0..count-1. Every setting of the level
    /// changes at once, so `applyExpensiveChanges` is accepted for callers that pass it and has no further
    /// effect. While a run override is set the choice is only remembered, and is in force once it is cleared.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    /// A level for this run only (--quality, or one picked from the frame cost), in force over whatever is
    /// chosen meanwhile, so that the player's stored choice is neither changed nor fought.
    static void SetRunOverride(std::optional<int> index);
    static std::optional<int> runOverride();
    /// The chosen level, whatever the run override says.
    static int chosenLevel();
    static const std::vector<std::string>& names();
    static int count();
    static const QualityLevel& current();
    static const QualityLevel& Get(int index);

  private:
    static QualitySettings& Instance();
    QualitySettings();

    std::vector<QualityLevel> m_Levels;
    std::vector<std::string> m_Names;
    int m_Current = k_DefaultLevel;
    std::optional<int> m_Override;
};

} // namespace engine
