#pragma once
// A world set up as the headless binary sets it up for `--autoplay`, for the whole-game benchmarks.
#include "app/Bot.h"
#include "app/GameSystems.h"
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/RenderSystem.h"
#include "game/Runner/GameManager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The binary's systems in its order, a bot (unless told otherwise), and a private preference store.
class BotRaceWorld {
  public:
    /// `render`: draw every frame off-screen at 540 x 960, as a screenshot run would. Without `bot` nobody
    /// touches the screen: the runner runs to the finish and nobody shoots.
    explicit BotRaceWorld(bool render, bool bot = true) {
        engine::Log::SetEcho(false);
        m_Dir = std::filesystem::temp_directory_path() / ("boomrush-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        world.random().InitState(1);
        app::GameSystems::Settings settings;
        settings.dataDir = m_Dir.string();
        settings.bot = bot;
        settings.addRenderer = [this, render](engine::World& w) {
            auto& renderer = w.AddSystem<engine::RenderSystem>();
            if (render) {
                std::string error;
                auto output = engine::HeadlessGraphics::Create(540, 960, error);
                rendering = output && renderer.AttachOutput(std::move(output));
                renderer.SetDrawing(rendering);
            }
            return true;
        };
        app::GameSystems::AddTo(world, settings);
    }
    ~BotRaceWorld() {
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    /// Loads the race and runs its first frame; with `opponents` >= 0 the field is that big.
    bool StartRace(int opponents = -1) {
        if (!app::GameSystems::LoadScene("RunnerLevelEditor", opponents).IsValid()) return false;
        world.RunFrame(k_Dt);
        return true;
    }
    /// True once the race's results are up (or the race manager is gone).
    bool ResultsUp() const {
        auto* gm = RizevOderer::Runner::GameManager::Instance();
        return !gm || gm->ResultsShown();
    }
    /// Runs frames until the results are up or `maxFrames`; returns each frame's milliseconds.
    std::vector<double> RunRace(int maxFrames) {
        std::vector<double> ms;
        for (int f = 0; f < maxFrames && !ResultsUp(); ++f) {
            auto a = Clock::now();
            world.RunFrame(k_Dt);
            ms.push_back(Ms(Clock::now() - a));
        }
        return ms;
    }

    static constexpr float k_Dt = 1.0f / 60.0f;
    engine::World world;
    bool rendering = false;

  private:
    std::filesystem::path m_Dir;
};

/// Median and 99th percentile of a sample, in place.
inline std::pair<double, double> MedianP99(std::vector<double>& v) {
    if (v.empty()) return {0.0, 0.0};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

} // namespace bench_support
