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
    /// Frames since the press (counted by Tick while down).
    int framesDown() const { return m_FramesDown; }

    void Press(engine::InputSystem& input, engine::Vector2 at);
    /// Moves only when down and the position really changes (a no-op move would record nothing).
    void MoveTo(engine::InputSystem& input, engine::Vector2 to);
    void Release(engine::InputSystem& input);
    /// Once per bot decision.
    void Tick() {
        if (m_Down) ++m_FramesDown;
    }

  private:
    int m_Id;
    bool m_Down = false;
    engine::Vector2 m_Position;
    int m_FramesDown = 0;
};

} // namespace app
