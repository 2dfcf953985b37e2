#include "app/GameApp.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>

namespace app {

GameApp::GameApp(CommandLine options) : m_Options(std::move(options)) {}

int GameApp::Run() {
    engine::World world;
    if (m_Options.seed) world.random().InitState(*m_Options.seed);
    float dt = m_Options.fixedDt.value_or(1.0f / 60.0f);
    long long frames = m_Options.frames.value_or(m_Options.headless ? 600 : 600);
    for (long long i = 0; i < frames && !world.quitRequested(); ++i) {
        world.RunFrame(dt);
        ++m_FramesRun;
    }
    if (m_Options.summary) std::printf("%s\n", Summary().dump().c_str());
    return 0;
}

nlohmann::ordered_json GameApp::Summary() const {
    nlohmann::ordered_json j;
    j["frames"] = m_FramesRun;
    j["errors"] = engine::Log::Errors().size();
    return j;
}

} // namespace app
