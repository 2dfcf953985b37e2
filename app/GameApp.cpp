#include "app/GameApp.h"

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>

namespace app {

GameApp::GameApp(CommandLine options) : m_Options(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::SetUpSystems(engine::World&) {
    RegisterAllTypes();
    return true;
}

bool GameApp::LoadStartScene(engine::World&) { return true; }

void GameApp::Frame(engine::World& world, float dt) {
    world.RunFrame(dt);
    ++m_FramesRun;
}

int GameApp::Run() {
    engine::World world;
    if (m_Options.seed) world.random().InitState(*m_Options.seed);
    if (!SetUpSystems(world)) return 1;
    if (!LoadStartScene(world)) return 1;
    float dt = m_Options.fixedDt.value_or(1.0f / 60.0f);
    long long frames = m_Options.frames.value_or(600);
    for (long long i = 0; i < frames && !world.quitRequested(); ++i) Frame(world, dt);
    if (m_Options.summary) std::printf("%s\n", Summary(world).dump().c_str());
    return m_ExitCode;
}

nlohmann::ordered_json GameApp::Summary(engine::World& world) const {
    nlohmann::ordered_json j;
    engine::Scene* active = world.activeScene();
    j["scene"] = active ? active->name() : "";
    j["frames"] = m_FramesRun;
    j["errors"] = engine::Log::Errors().size();
    return j;
}

} // namespace app
