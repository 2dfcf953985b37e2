#pragma once
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Runner/RaceEndListener.h"

#include <memory>

namespace RizevOderer::Gameplay {

/// Carries a built level's race outcome into the campaign's flow: the race tells it how it ended, and it
/// raises the win event after a win, or the lose event m_LoseDelay seconds after a loss, once per
/// attempt. The campaign's race is built without its own results panel and pause, so nothing of the race
/// is changed from here.
class RaceOutcomeRelay : public Runner::RaceEndListener {
  public:
    BR_COMPONENT(RaceOutcomeRelay)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void RaceEnded(Runner::RaceOutcome outcome) override;

    std::shared_ptr<Core::AbstractGameEvent> m_WinEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_LoseEvent;
    /// Seconds of game time between the knock-out and the lose event, so the blast is seen.
    float m_LoseDelay = 1.0f;

    bool Raised() const { return m_Raised; }

  private:
    Runner::RaceOutcome m_Outcome = Runner::RaceOutcome::Running;
    bool m_Raised = false;
    float m_LostAt = -1.0f;
};

} // namespace RizevOderer::Gameplay
