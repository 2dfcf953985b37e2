/*
 * Freezes game time from Enter to Exit; the body lasts one frame, but the pause holds until the
 * state is left.
 */
#include "game/Core/StateMachine/PauseState.h"

#include "engine/core/Time.h"

namespace RizevOderer::Core {

void PauseState::Enter() {
    engine::Time::SetTimeScale(0.0f);
    if (m_OnPause) m_OnPause();
}

engine::Routine PauseState::Execute() { co_await engine::NextFrame{}; }

void PauseState::Exit() { engine::Time::SetTimeScale(1.0f); }

} // namespace RizevOderer::Core
