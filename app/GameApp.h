#pragma once
#include "app/CommandLine.h"
#include "app/FrameTimes.h"

#include "engine/data/Json.h"

#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace RizevOderer::Runner {
class GameManager;
class LevelRace;
} // namespace RizevOderer::Runner

namespace app {

class WindowPresenter;

/// Runs the game: builds the world and its systems, opens the window (or runs headless), loads the
/// start scene, loops frames, and writes the summary.
class GameApp {
  public:
    /// Exit status of an --until-results run whose frame cap came before the results table.
    static constexpr int k_ResultsNotReached = 3;

    explicit GameApp(CommandLine options);
    ~GameApp();
    /// Returns the process exit status: Start, Step until it says stop, End.
    int Run();
    /// Builds the world and loads the first scene; false when the run cannot start (End still runs).
    bool Start();
    /// One pass of the main loop (a frame, unless the window is in the background); false once the
    /// run is over (frame count, quit, or results shown with --until-results).
    bool Step();
    /// The summary and shut-down; frees the world. Returns the process exit status.
    int End();

  private:
    /// Adds the engine systems to the world (input, physics, rendering, UI, audio, scenes).
    bool SetUpSystems(engine::World& world);
    /// Loads the scene named on the command line (or the default start scene).
    bool LoadStartScene(engine::World& world);
    /// --level: finds the definition and races it with the race's manager templates, beside a
    /// persistent scene of its own.
    bool StartLevel(engine::World& world);
    /// One frame: platform events, the world's frame, screenshots, presenting.
    void Frame(engine::World& world, float dt);
    engine::Json Summary(engine::World& world) const;
    /// With --until-results: true one second of game time after the race's results panel opened.
    bool ResultsShownLongEnough(engine::World& world);
    /// With --until-results: the last race asked for has shown its results table.
    bool ResultsReached() const;
    /// Frames a run to the results table may take at most, so a stuck race still ends.
    static constexpr long long k_RaceFrameCap = 60 * 60 * 5;
    double m_ResultsShownAt = -1.0;
    /// The race manager whose results were counted last, and how many races showed results.
    engine::Ref<RizevOderer::Runner::GameManager> m_ResultsOf;
    int m_RacesShown = 0;

    /// Where the game starts without --scene.
    static constexpr const char* k_StartupScene = "Startup";
    static constexpr const char* k_LevelRunScene = "LevelRun";

    bool StartFailed();

    CommandLine m_Options;
    long long m_FrameLimit = -1;
    long long m_FrameIndex = 0;
    bool m_StartFailed = false;
    /// The --level race; made before the first frame, gone before the world.
    std::unique_ptr<RizevOderer::Runner::LevelRace> m_Race;
    std::unique_ptr<WindowPresenter> m_Presenter;
    long long m_FramesRun = 0;
    /// With --frame-times.
    std::optional<FrameTimes> m_FrameTimes;
    int m_ExitCode = 0;
    /// Lives from Start to End, so the browser's main loop can drive Step between them; last, so a
    /// world that End did not free still goes before the presenter, as it did inside one call.
    std::unique_ptr<engine::World> m_World;
};

} // namespace app
