#pragma once
#include "engine/render/QualityLevel.h"

#include <string>
#include <vector>

namespace engine {

/// The graphics quality levels by index (0 lowest .. 5 highest; 2 is the default) and the current one.
/// The renderer reads the current level every frame, so a switch shows in the next frame.
class QualitySettings {
  public:
    static constexpr int k_DefaultLevel = 2;

    static int GetQualityLevel();
    /// Out-of-range indices are clamped into 0..count-1. Every setting of the level changes at once,
    /// so `applyExpensiveChanges` is accepted for callers that pass it and has no further effect.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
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
};

} // namespace engine
