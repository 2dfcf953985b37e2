/*
 * Keeps the quality level in step between the engine and the save manager. Loading and choosing
 * both go through Apply, which clamps the level and sets the engine; m_IsPlayersChoice then
 * decides whether SaveSettings writes it back.
 */
#include "game/Shared/QualityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/Runner/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace RizevOderer::Runner {

int QualityManager::LevelFromSlider(float value) {
    // Converting NaN to int is undefined, so it is answered before the cast.
    if (std::isnan(value)) return 0;
    // Far beyond any level either way; keeps the conversion to int defined.
    return static_cast<int>(std::clamp(std::trunc(value), -1e9f, 1e9f));
}

void QualityManager::SetQualityLevel(int qualityLevel) {
    Apply(qualityLevel);
    m_IsPlayersChoice = true;
}

void QualityManager::Apply(int qualityLevel) {
    // With 4 engine levels, 7 becomes 3 and -1 becomes 0. The engine must report at least one
    // level, or the upper bound falls below the lower.
    m_QualityLevel = std::clamp(qualityLevel, 0, engine::QualitySettings::count() - 1);
    if (engine::QualitySettings::GetQualityLevel() != m_QualityLevel)
        engine::QualitySettings::SetQualityLevel(m_QualityLevel, true);
}

void QualityManager::OnEnable() {
    if (!IsRegisteredInstance()) return;
    SaveManager* save = SaveManager::Instance();
    if (!save) {
        if (!m_ReportedNoSaveManager)
            engine::Log::Error("QualityManager on '" + gameObject().name() +
                               "': no save manager is registered; quality level " + std::to_string(k_DefaultLevel) +
                               " is used and not stored");
        m_ReportedNoSaveManager = true;
        Apply(k_DefaultLevel);
        // Without this, an earlier enable could leave the flag true and the fallback would be
        // stored later.
        m_IsPlayersChoice = false;
        return;
    }
    Apply(save->IsQualityLevelSaved() ? save->QualityLevel() : k_DefaultLevel);
    // Also true when nothing was stored, so the default is written at the next save.
    m_IsPlayersChoice = true;
}

void QualityManager::OnDisable() {
    if (IsRegisteredInstance()) SaveIfStoreThere();
}

void QualityManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveIfStoreThere();
}

void QualityManager::OnApplicationPause(bool paused) {
    if (paused) SaveIfStoreThere();
}

void QualityManager::SaveIfStoreThere() {
    if (SaveManager* save = SaveManager::Instance()) SaveSettings(*save);
}

void QualityManager::SaveSettings(SaveManager& saveManager) {
    if (m_IsPlayersChoice) saveManager.SetQualityLevel(m_QualityLevel);
}

} // namespace RizevOderer::Runner
