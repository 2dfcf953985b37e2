#pragma once
#include "app/BotAim.h"
#include "app/BotFinger.h"
#include "app/BotSight.h"
#include "app/BotTarget.h"
#include "app/BotTargetPicker.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace RizevOderer::Runner {
class GameManager;
} // namespace RizevOderer::Runner

class Barrel;
class Destructible;
class MenuManagement;
class PowerBar;

namespace engine {
class GameObject;
class InputSystem;
} // namespace engine

namespace app {

/// `--autoplay`: plays the game as a person would, through touches only. At the end of each frame
/// it looks at what the frame left on screen and in the scene (buttons, the drawn arc, the runners
/// and props ahead) and injects the touches that the next frame folds in, so a recording of a bot
/// run replays exactly. It draws no random numbers and makes no objects, so it cannot change the
/// race except through its touches.
class Bot : public engine::EngineSystem {
  public:
    void EndFrame(engine::World& world) override;
    void Shutdown(engine::World& world) override;

    /// Shots fired and buttons pressed so far (for tests and the soak's log).
    int shots() const { return m_Shots; }
    int taps() const { return m_Taps; }

    /// Seconds a button must have been showing before the bot presses it.
    static constexpr double k_ButtonDelay = 0.5;
    /// The results table is read longer (and a run told to stop at the results stops first).
    static constexpr double k_ResultsDelay = 1.5;
    /// Seconds between letting go (a shot) and the next press, while the aim springs back.
    static constexpr double k_ShotPause = 0.05;
    /// Seconds after which a drag that has not converged fires if it is close, and gives up later
    /// (in seconds, not frames, so the bot is as patient at 20 frames a second as at 120).
    static constexpr double k_CloseEnoughSeconds = 0.84;
    static constexpr double k_GiveUpSeconds = 1.84;
    /// A held drag with nothing worth shooting is let go after this long.
    static constexpr double k_NoTargetSeconds = 0.34;
    /// Misses (units) accepted after k_CloseEnoughSeconds.
    static constexpr float k_CloseEnough = 2.5f;
    /// The runner's pace while its breaks keep it boosted, and how close an opponent's finish
    /// estimate may come to the runner's before the opponent counts as a threat.
    static constexpr float k_BoostedPace = 12.0f;
    static constexpr float k_ThreatMargin = 1.0f;
    /// Power bar fill the bot waits for before pressing.
    static constexpr float k_PowerWanted = 0.9f;
    /// Frames between two looks around the scene (its reaction time to what appears there).
    static constexpr long long k_LookInterval = 15;

  private:
    /// Presses at `at` now and lets go at the next decision; false while the finger is busy.
    bool Tap(engine::InputSystem& input, engine::Vector2 at);
    /// A button object that has been showing for k_ButtonDelay while the game was in the foreground:
    /// tapped at its centre.
    bool PressWhenShown(engine::World& world, engine::InputSystem& input, engine::GameObject* button, double delay);
    /// The race's pause card ("Tap to resume"): hands off while it shows, then a tap on it.
    bool HandlePause(engine::World& world, engine::InputSystem& input);
    bool HandleMenu(engine::World& world, engine::InputSystem& input);
    /// The campaign's screens: the button a player would press on the card showing.
    bool HandleFlow(engine::World& world, engine::InputSystem& input);
    bool HandleRaceEnd(engine::World& world, engine::InputSystem& input);
    void Fight(engine::World& world, engine::InputSystem& input);
    /// Takes the menu, the power bar, crates, traps and barrels from its sight every k_LookInterval frames.
    void LookAround(engine::World& world);
    std::vector<BotTarget> SeeTargets(engine::World& world) const;

    BotFinger m_Finger;
    BotAim m_Aim;
    BotTargetPicker m_Picker;
    bool m_ReleaseNext = false;
    /// The button being waited on and since when. It, the race whose track length is known and the
    /// target are held so that a new one made at a dead one's address is not taken for it (which made
    /// the campaign's runs differ with the allocator's state).
    engine::Ref<engine::GameObject> m_Waiting;
    double m_WaitingSince = 0.0;
    long long m_Target = 0;
    engine::Ref<RizevOderer::Runner::GameManager> m_TrackOf;
    float m_TrackLength = 0.0f;
    double m_NextPress = 0.0;
    double m_SecondsWithoutTarget = 0.0;
    /// Follows the world's menus, power bars and props as they come, so that no look searches it.
    BotSight m_Sight;
    /// What LookAround found last, and when (frame number, -1 never).
    engine::Ref<MenuManagement> m_Menu;
    engine::Ref<PowerBar> m_Bar;
    std::vector<engine::Ref<Destructible>> m_Props;
    std::vector<engine::Ref<Barrel>> m_Barrels;
    long long m_LookedAt = -1;
    int m_Shots = 0;
    int m_Taps = 0;
};

} // namespace app
