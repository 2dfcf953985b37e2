/*
 * Turns the bot's presses, moves and releases into injected touches under one id, remembering
 * where the finger is.
 */
#include "app/BotFinger.h"

#include "engine/input/InputSystem.h"

namespace app {

void BotFinger::Press(engine::InputSystem& input, engine::Vector2 at) {
    // Ends a touch still held, so two Began phases never follow each other.
    if (m_Down) Release(input);
    input.Inject(m_Id, at, engine::TouchPhase::Began);
    m_Down = true;
    m_Position = at;
    m_SecondsDown = 0.0;
}

void BotFinger::MoveTo(engine::InputSystem& input, engine::Vector2 to) {
    if (!m_Down || (to.x == m_Position.x && to.y == m_Position.y)) return;
    input.Inject(m_Id, to, engine::TouchPhase::Moved);
    m_Position = to;
}

void BotFinger::Release(engine::InputSystem& input) {
    if (!m_Down) return;
    // Ends where the finger last was.
    input.Inject(m_Id, m_Position, engine::TouchPhase::Ended);
    m_Down = false;
    m_SecondsDown = 0.0;
}

} // namespace app
