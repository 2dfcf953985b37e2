#pragma once

namespace engine {
class GameObject;
} // namespace engine

namespace app {

/// What the bot presses on the campaign's screens, as a player who wants to get on would: start on the
/// main menu, the furthest unlocked level on the level grid, next on a level-complete card, play again
/// after a game over, continue on the pause card, back on settings and shop. Nothing on the HUD (the
/// race is played there) or the splash.
class BotFlow {
  public:
    /// The button object to press on the screen the view manager shows now; null when there is none.
    static engine::GameObject* ButtonToPress();
};

} // namespace app
