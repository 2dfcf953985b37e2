#include "game/Runner/RacePause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/InputSystem.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/InputManager.h"

namespace RizevOderer::Runner {

void RacePause::Fields(engine::FieldVisitor& v) { BR_FIELD(v, pauseCard); }

void RacePause::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Pause();
}

void RacePause::OnApplicationPause(bool paused) {
    if (paused) Pause();
}

void RacePause::Pause() {
    if (m_Paused || !isActiveAndEnabled()) return;
    // Once the results are up nothing runs against the clock any more.
    if (GameManager* gm = GameManager::Instance(); gm && gm->ResultsShown()) return;
    m_Paused = true;
    m_Resuming = false;
    m_TimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    m_AudioWasPaused = engine::AudioListener::pause();
    engine::AudioListener::SetPause(true);
    if (InputManager* input = InputManager::Instance(); input && input->enabled()) {
        m_Input = engine::Ref<engine::Component>(input);
        input->SetEnabled(false);
    }
    if (pauseCard) pauseCard->SetActive(true);
}

void RacePause::Resume() {
    if (!m_Paused) return;
    if (pauseCard) pauseCard->SetActive(false);
    m_Resuming = true;
}

void RacePause::LateUpdate() {
    if (!m_Resuming) return;
    // The resuming tap ends this frame; the cannon must not take its release for a shot.
    engine::World* w = engine::World::Current();
    auto* input = w ? w->GetSystem<engine::InputSystem>() : nullptr;
    if (input && !input->allTouches().empty()) return;
    Restore();
}

void RacePause::OnDisable() {
    // Leaving the race (or losing this component) must never leave the world stopped.
    if (m_Paused) Restore();
}

void RacePause::Restore() {
    m_Paused = false;
    m_Resuming = false;
    if (pauseCard) pauseCard->SetActive(false);
    if (!engine::World::Current()) return;
    engine::Time::SetTimeScale(m_TimeScale);
    // Sound that was already paused before the race was held stays paused.
    if (!m_AudioWasPaused) engine::AudioListener::SetPause(false);
    if (engine::Component* input = m_Input.Get()) input->SetEnabled(true);
    m_Input.Reset();
}

} // namespace RizevOderer::Runner
