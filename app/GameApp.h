#pragma once
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

namespace app {

/// Runs the game: builds the world, opens the window (or runs headless), loops frames, writes the summary.
class GameApp {
public:
    explicit GameApp(CommandLine options);
    /// Returns the process exit status.
    int Run();

private:
    nlohmann::ordered_json Summary() const;
    CommandLine m_Options;
    long long m_FramesRun = 0;
};

} // namespace app
