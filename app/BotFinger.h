#pragma once
#include "engine/core/Vector2.h"

namespace engine {
class InputSystem;
}

namespace app {

/// The bot's one finger. Every change goes through InputSystem::Inject, the path a scripted touch
/// takes, so a recording of a bot run replays as plain touches.
class BotFinger {
  public:
    explicit BotFinger(int id = 0) : m_Id(id) {}

    bool down() const { return m_Down; }
    engine::Vector2 position() const { return m_Position; }
    /// Seconds since the press (counted by Tick while down), so patience is the same at any frame rate.
    double secondsDown() const { return m_SecondsDown; }

    void Press(engine::InputSystem& input, engine::Vector2 at);
    /// Moves only when down and the position really changes (a no-op move would record nothing).
    void MoveTo(engine::InputSystem& input, engine::Vector2 to);
    void Release(engine::InputSystem& input);
    /// Once per bot decision, with the frame's time.
    void Tick(double dt) {
        if (m_Down) m_SecondsDown += dt;
    }

  private:
    int m_Id;
    bool m_Down = false;
    engine::Vector2 m_Position;
    double m_SecondsDown = 0.0;
};

} // namespace app
