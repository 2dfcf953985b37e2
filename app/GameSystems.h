#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/data/SceneManager.h"

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace app {

/// The engine's systems in the order the frame runs them, for the binary, the benchmarks and the
/// tests alike: input first (its BeginFrame is the frame's first step), then assets, stored data,
/// scenes and audio, the renderer, the UI (it draws its canvases over the renderer's picture) and
/// last the bot, which looks at each finished frame and touches for the next one.
class GameSystems {
  public:
    struct Settings {
        /// Where stored data lives; the platform's own place when empty.
        std::string dataDir;
        engine::AudioSystem::Settings audio{true, true};
        /// Adds the renderer in its place (a window, off-screen pictures, or one that draws nothing);
        /// false stops the set-up. Without it a renderer that draws nothing is added.
        std::function<bool(engine::World&)> addRenderer;
        bool bot = false;
    };

    /// Registers the game's types and adds every system; false when the renderer could not be set up.
    static bool AddTo(engine::World& world, const Settings& settings);

    /// Loads a scene at once; with `opponents` >= 0 every race manager in it builds a field of that
    /// size instead of its level's (the benchmarks' knob), set before anything in the scene wakes up.
    static engine::SceneHandle LoadScene(const std::string& name, int opponents = -1);
};

} // namespace app
