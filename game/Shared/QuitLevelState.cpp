/*
 * Runs the quit callback on entry; calling an empty std::function would throw.
 */
#include "game/Shared/QuitLevelState.h"

namespace RizevOderer::Gameplay {

void QuitLevelState::Enter() {
    if (m_OnQuit) m_OnQuit();
}

} // namespace RizevOderer::Gameplay
