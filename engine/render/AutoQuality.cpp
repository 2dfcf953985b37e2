/*
 * Counts late and roomy frames until a window of time has passed. Judge then turns the counts into
 * one step down, one step up or no change, clears them, and sets or drops the run override.
 */
#include "engine/render/AutoQuality.h"

#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

int AutoQuality::AddFrame(double frameSeconds, double workSeconds, double targetSeconds) {
    // Written as negations so that NaN is rejected too; once added to m_Elapsed it would stop
    // every later judgement.
    if (!(targetSeconds > 0.0) || !(frameSeconds >= 0.0) || !(workSeconds >= 0.0))
        return QualitySettings::GetQualityLevel();
    ++m_Frames;
    const bool late = frameSeconds > targetSeconds * k_MissSlack;
    if (late) ++m_Missed;
    if (!late && workSeconds <= targetSeconds * k_Headroom) ++m_Roomy;
    m_Elapsed += frameSeconds;
    // Frame times summed up fall a hair short of a whole window now and then.
    if (m_Elapsed >= k_Window - 1e-6) Judge();
    return QualitySettings::GetQualityLevel();
}

void AutoQuality::Judge() {
    const int chosen = QualitySettings::chosenLevel();
    int level = std::min(m_Level.value_or(chosen), chosen);
    const double frames = static_cast<double>(std::max(m_Frames, 1));
    if (m_Missed >= frames * k_MissShare) {
        // Failing at the level last stepped up to doubles the wait: 3 windows, then 6, then 12.
        if (m_TriedUp && *m_TriedUp == level) m_UpWindows *= 2;
        level = std::max(level - 1, 0);
        m_RoomyWindows = 0;
    } else {
        // The tried level lasted a window, so a later miss there doubles nothing.
        if (m_TriedUp && *m_TriedUp == level) m_TriedUp.reset();
        if (m_Roomy >= frames * k_RoomyShare) {
            if (++m_RoomyWindows >= m_UpWindows && level < chosen) {
                ++level;
                m_TriedUp = level;
                m_RoomyWindows = 0;
            }
        } else {
            m_RoomyWindows = 0;
        }
    }
    m_Elapsed = 0.0;
    m_Frames = m_Missed = m_Roomy = 0;
    if (level >= chosen) {
        m_Level.reset();
        QualitySettings::SetRunOverride(std::nullopt);
    } else {
        m_Level = level;
        QualitySettings::SetRunOverride(level);
    }
}

} // namespace engine
