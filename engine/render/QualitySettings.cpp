/*
 * Holds a fixed table of quality levels in one lazily created instance, which the static methods
 * share. Two indices select from it: the chosen level and an optional override that wins while it
 * is set. Both setters clamp before storing, and the readers rely on that.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings() {
    // name, shadow texels, filter taps, shadow distance, MSAA, bloom, render scale
    m_Levels = {
        {"Very Low", 0, 1, 40.0f, 0, false, 0.5f},    {"Low", 0, 1, 40.0f, 0, false, 0.75f},
        {"Medium", 1024, 2, 60.0f, 2, false, 1.0f},   {"High", 2048, 3, 70.0f, 4, true, 1.0f},
        {"Very High", 2048, 4, 80.0f, 4, true, 1.0f}, {"Ultra", 4096, 4, 100.0f, 4, true, 1.0f},
    };
    // The names are copied once, in table order, so that names() can return a reference and its
    // indices match the levels.
    for (auto& l : m_Levels)
        m_Names.push_back(l.name);
}

QualitySettings& QualitySettings::Instance() {
    static QualitySettings s_Instance;
    return s_Instance;
}

int QualitySettings::GetQualityLevel() {
    QualitySettings& q = Instance();
    return q.m_Override.value_or(q.m_Current);
}

void QualitySettings::SetQualityLevel(int index, bool) {
    QualitySettings& q = Instance();
    q.m_Current = std::clamp(index, 0, static_cast<int>(q.m_Levels.size()) - 1);
}

void QualitySettings::SetRunOverride(std::optional<int> index) {
    QualitySettings& q = Instance();
    // Clearing first lets an empty argument remove the override, while a value such as 9 is stored
    // as 5.
    q.m_Override.reset();
    if (index) q.m_Override = std::clamp(*index, 0, static_cast<int>(q.m_Levels.size()) - 1);
}

std::optional<int> QualitySettings::runOverride() { return Instance().m_Override; }
int QualitySettings::chosenLevel() { return Instance().m_Current; }

const std::vector<std::string>& QualitySettings::names() { return Instance().m_Names; }
int QualitySettings::count() { return static_cast<int>(Instance().m_Levels.size()); }
// No clamp is needed here, since the default and both setters keep the index inside the table.
const QualityLevel& QualitySettings::current() { return Instance().m_Levels[static_cast<size_t>(GetQualityLevel())]; }

const QualityLevel& QualitySettings::Get(int index) {
    QualitySettings& q = Instance();
    return q.m_Levels[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(q.m_Levels.size()) - 1))];
}

} // namespace engine
