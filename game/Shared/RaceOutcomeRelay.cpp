#include "game/Shared/RaceOutcomeRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Runner/GameManager.h"

namespace RizevOderer::Gameplay {

void RaceOutcomeRelay::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_WinEvent);
    BR_FIELD(v, m_LoseEvent);
    BR_FIELD(v, m_LoseDelay);
}

void RaceOutcomeRelay::Start() {
    if (!m_WinEvent || !m_LoseEvent)
        engine::Log::Error("RaceOutcomeRelay on '" + gameObject().name() + "': m_WinEvent and m_LoseEvent must be set");
    DetachResults();
}

void RaceOutcomeRelay::DetachResults() {
    Runner::GameManager* gm = Runner::GameManager::Instance();
    if (!gm) return;
    // The flow shows its own cards; the race's panel and its button (a single-mode load) stay hidden.
    for (engine::Ref<engine::GameObject>* part : {&gm->finishResults, &gm->finishCabecera, &gm->nextButon}) {
        if (engine::GameObject* go = part->Get()) go->SetActive(false);
        part->Reset();
    }
}

void RaceOutcomeRelay::LateUpdate() {
    if (m_Raised) return;
    Runner::GameManager* gm = Runner::GameManager::Instance();
    if (!gm || !gm->raceFinished) return;
    if (gm->Outcome() == "won") {
        m_Raised = true;
        if (m_WinEvent) m_WinEvent->Raise();
        return;
    }
    if (m_LostAt < 0.0f) m_LostAt = engine::Time::time();
    // Within a millionth, so the wait ends on the same frame at 30, 60 and 120 frames per second.
    if (engine::Time::time() - m_LostAt + 1e-6f < m_LoseDelay) return;
    m_Raised = true;
    if (m_LoseEvent) m_LoseEvent->Raise();
}

} // namespace RizevOderer::Gameplay
