#pragma once
#include "engine/core/Component.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"

#include <memory>

namespace RizevOderer::Gameplay {

/// Carries a built level's race outcome into the campaign's flow: the win event once the player's runner
/// has crossed the end marker, the lose event once the race is lost (knocked out, or an obstacle), each
/// at most once per attempt. The race's own results panel and its button, whose scene load would end the
/// campaign, are taken out of that race.
class RaceOutcomeRelay : public engine::Component {
  public:
    BR_COMPONENT(RaceOutcomeRelay)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    std::shared_ptr<Core::AbstractGameEvent> m_WinEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_LoseEvent;
    /// Seconds of game time between the knock-out and the lose event, so the blast is seen.
    float m_LoseDelay = 1.0f;

    bool Raised() const { return m_Raised; }

  private:
    void DetachResults();

    bool m_Raised = false;
    float m_LostAt = -1.0f;
};

} // namespace RizevOderer::Gameplay
