/*
 * Tracks the one live level and the objects placed in it. Awake and OnEnable both go through
 * SetupInstance, which either claims the shared reference or destroys the newcomer's object.
 * Objects registered through AddSpawnable are later walked by ResetSpawnables and
 * ActiveSpawnables, which skip entries whose object is gone.
 */
#include "game/Runner/LevelManager.h"

#include "engine/core/GameObject.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelObjects.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/Spawnable.h"

namespace RizevOderer::Runner {

engine::Ref<LevelManager> LevelManager::s_Instance;

LevelManager* LevelManager::Instance() {
    LevelManager* lm = s_Instance.Get();
    return lm && !lm->destroyPendingInHierarchy() ? lm : nullptr;
}

void LevelManager::SetupInstance() {
    LevelManager* live = Instance();
    // Awake and OnEnable may both run for the same component, so meeting itself here only stores
    // the reference again.
    if (live && live != this) {
        LevelObjects::Destroy(&gameObject());
        return;
    }
    s_Instance = this;
}

void LevelManager::SetLevelDefinition(std::shared_ptr<RizevOderer::Runner::LevelDefinition> levelDefinition) {
    m_LevelDefinition = std::move(levelDefinition);
    // Clearing the definition leaves the player's last width limit in place.
    if (!m_LevelDefinition) return;
    if (PlayerController* player = PlayerController::Instance()) player->SetMaxXPosition(m_LevelDefinition->LevelWidth);
}

void LevelManager::AddSpawnable(Spawnable* spawnable) { m_ActiveSpawnables.emplace_back(spawnable); }

void LevelManager::ResetSpawnables() {
    // The count is taken once: a reset that adds objects does not reset the new ones in this pass.
    size_t count = m_ActiveSpawnables.size();
    // Walks by index because a reset that adds objects may reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (Spawnable* s = m_ActiveSpawnables[i].Get()) s->ResetSpawnable();
}

std::vector<Spawnable*> LevelManager::ActiveSpawnables() const {
    std::vector<Spawnable*> out;
    for (const auto& s : m_ActiveSpawnables)
        if (s) out.push_back(s.Get());
    return out;
}

} // namespace RizevOderer::Runner
