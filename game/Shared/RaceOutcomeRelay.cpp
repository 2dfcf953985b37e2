#include "game/Shared/RaceOutcomeRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Runner/GameManager.h"

namespace RizevOderer::Gameplay {

using Runner::RaceOutcome;

void RaceOutcomeRelay::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_WinEvent);
    BR_FIELD(v, m_LoseEvent);
    BR_FIELD(v, m_LoseDelay);
}

void RaceOutcomeRelay::Start() {
    if (!m_WinEvent || !m_LoseEvent)
        engine::Log::Error("RaceOutcomeRelay on '" + gameObject().name() + "': m_WinEvent and m_LoseEvent must be set");
    // The race manager came with the templates before this one.
    if (Runner::GameManager* gm = Runner::GameManager::Instance())
        gm->AddEndListener(*this);
    else
        engine::Log::Error("RaceOutcomeRelay on '" + gameObject().name() + "': there is no race to listen to");
}

void RaceOutcomeRelay::RaceEnded(RaceOutcome outcome) { m_Outcome = outcome; }

void RaceOutcomeRelay::LateUpdate() {
    // Told in the late update, where the flow has always heard of the race's end.
    if (m_Raised || m_Outcome == RaceOutcome::Running) return;
    if (m_Outcome == RaceOutcome::Won) {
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
