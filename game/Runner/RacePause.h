#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace RizevOderer::Runner {

/// Holds the race while the game is in the background or has lost focus: the clock and the sound
/// stop, the cannon stops listening and a card asks the player to tap to resume. The tap that resumes
/// never fires the cannon (the cannon listens again once every finger is up). A race whose host pauses
/// it (the campaign's flow) is built with this component disabled, so only one card shows.
class RacePause : public engine::Component {
  public:
    BR_COMPONENT(RacePause)
    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    /// The card shown while paused: a full-screen button bound to Resume.
    engine::Ref<engine::GameObject> pauseCard;

    void Pause();
    /// The card's tap; the race runs again once no finger is down.
    void Resume();
    bool isPaused() const { return m_Paused; }

  private:
    void Restore();

    bool m_Paused = false;
    bool m_Resuming = false;
    float m_TimeScale = 1.0f;
    bool m_AudioWasPaused = false;
    engine::Ref<engine::Component> m_Input;
};

} // namespace RizevOderer::Runner
