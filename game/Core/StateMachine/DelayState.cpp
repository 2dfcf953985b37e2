#include "game/Core/StateMachine/DelayState.h"

#include "engine/core/Time.h"

namespace RizevOderer::Core {

engine::Routine DelayState::Execute() {
    double start = engine::Time::timeAsDouble();
    // The engine's own tolerance for seconds waits, so that the frames of a delay count alike at any
    // frame rate despite float sums.
    constexpr double k_Tolerance = 1e-6;
    co_await engine::WaitUntil{
        [this, &start] { return !(engine::Time::timeAsDouble() - start + k_Tolerance < m_DelayInSeconds); }};
}

} // namespace RizevOderer::Core
