#pragma once
#include "engine/data/SceneManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}
namespace RizevOderer::Core {
class SceneController;
class StateMachine;
} // namespace RizevOderer::Core

namespace RizevOderer::Runner {

class LevelDefinition;

/// The one way a level becomes a race: a scene of its own beside a host scene, the race's manager
/// templates instantiated into it, and the definition handed to the race manager they bring. `--level`
/// and the editor's Play start one; the campaign's LoadLevelFromDef state builds through `Populate`.
class LevelRace {
  public:
    /// The race's own list of manager templates (race manager, runner, camera, input, HUD, scenery).
    static constexpr const char* k_RaceTemplatesPath = "templates/race/Race.json";

    /// The templates of the race's own list; empty, with the reason in `error`, when it does not load.
    static std::vector<std::shared_ptr<engine::Template>> RaceManagerTemplates(std::string& error);

    /// Starts racing `level` in a level scene beside `hostScene`, built from `managerTemplates`. The
    /// race runs until the returned object goes (or Stop).
    static std::unique_ptr<LevelRace> Start(engine::SceneHandle hostScene, std::shared_ptr<LevelDefinition> level,
                                            std::vector<std::shared_ptr<engine::Template>> managerTemplates);

    /// Into the active scene: instantiates exactly `managerTemplates`, in order, each at its own stored
    /// placement, then builds `level` with the race manager that came with them. False, with an error
    /// line, when none came.
    static bool Populate(const std::shared_ptr<LevelDefinition>& level,
                         const std::vector<std::shared_ptr<engine::Template>>& managerTemplates);

    LevelRace(const LevelRace&) = delete;
    LevelRace& operator=(const LevelRace&) = delete;
    ~LevelRace();
    /// Stops the building state (its routines run on the world's hidden host); the scenes stay.
    void Stop();
    const Core::StateMachine& machine() const { return *m_Machine; }
    const std::shared_ptr<Core::SceneController>& scenes() const { return m_Scenes; }

  private:
    /// Only Start makes one: the token's type is private to the class.
    struct Token {
        explicit Token() = default;
    };

  public:
    explicit LevelRace(Token);

  private:
    std::shared_ptr<Core::SceneController> m_Scenes;
    std::unique_ptr<Core::StateMachine> m_Machine;
};

} // namespace RizevOderer::Runner
