/*
 * Creates the sequence manager from its template when the scene starts, then initializes it,
 * stopping with an error line if the template is unset or no manager is found.
 */
#include "game/Shared/BootLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/Shared/SequenceManager.h"

namespace RizevOderer::Gameplay {

void BootLoader::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_SequenceManagerPrefab); }

void BootLoader::Start() {
    if (!m_SequenceManagerPrefab) {
        engine::Log::Error("BootLoader on '" + gameObject().name() + "': m_SequenceManagerPrefab is not set");
        return;
    }
    // Must come before the search below, which looks for the manager in the current world.
    engine::Instantiate(*m_SequenceManagerPrefab);
    // A template without a sequence manager would have the accessor make an empty one, with no events.
    if (!engine::World::Current()->FindObjectOfType<SequenceManager>()) {
        engine::Log::Error("BootLoader on '" + gameObject().name() +
                           "': m_SequenceManagerPrefab carries no SequenceManager");
        return;
    }
    // Safe to use the accessor only after that search, since a manager now exists for it to
    // return.
    SequenceManager::Instance()->Initialize();
}

} // namespace RizevOderer::Gameplay
