/*
 * Delays the callback by one frame; an empty callback is skipped.
 */
#include "game/Core/StateMachine/State.h"

namespace RizevOderer::Core {

engine::Routine State::Execute() {
    co_await engine::NextFrame{};
    if (m_OnExecute) m_OnExecute();
}

} // namespace RizevOderer::Core
