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
    /// Returns the process exit status.
    int Run();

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

    CommandLine m_Options;
    /// The --level race; made before the first frame, gone before the world.
    std::unique_ptr<RizevOderer::Runner::LevelRace> m_Race;
    std::unique_ptr<WindowPresenter> m_Presenter;
    long long m_FramesRun = 0;
    /// With --frame-times.
    std::optional<FrameTimes> m_FrameTimes;
    int m_ExitCode = 0;
};

} // namespace app
