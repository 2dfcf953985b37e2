#include "app/WindowPresenter.h"

#include "app/EditorRun.h"
#include "app/ErrorLine.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr float k_MaxFrameTime = 0.1f;
} // namespace

// Keeps a reference to the options, so the caller's CommandLine must outlive the presenter. Frames
// go into a set for quick lookup; several screenshots of one frame share an entry there and are
// told apart by their index in the options.
WindowPresenter::WindowPresenter(const CommandLine& options) : m_Options(options) {
    for (const auto& s : options.screenshots)
        m_ShotFrames.insert(s.frame);
}

WindowPresenter::~WindowPresenter() = default;

bool WindowPresenter::SetUp(engine::World& world) {
    // For this run only: the player's stored choice stays what it is.
    if (m_Options.quality) engine::QualitySettings::SetRunOverride(*m_Options.quality);
    auto& renderer = world.AddSystem<engine::RenderSystem>();
    m_Renderer = &renderer;
    std::string error;
    int width = m_Options.size ? m_Options.size->first : k_Width;
    int height = m_Options.size ? m_Options.size->second : k_Height;
    if (!m_Options.headless) {
        auto window = engine::SdlWindow::Create(width, height, "Boomrush", error);
        if (!window) {
            ErrorLine::Print(error + " (use --headless without a display)");
            return false;
        }
        // Taken before the move below, which hands the window over to the renderer and leaves the
        // local pointer empty.
        m_Window = window.get();
        if (!renderer.AttachOutput(std::move(window))) {
            ErrorLine::Print("the renderer cannot start in the window");
            return false;
        }
        // The window's own size is used here, as it may differ from the size asked for.
        world.SetScreenSize(m_Window->width(), m_Window->height());
        // A level fixed for the run stays fixed; otherwise the frame cost picks one (never stored).
        if (!m_Options.quality) m_AutoQuality.emplace();
        return true;
    }
    world.SetScreenSize(width, height);
    if (m_Options.screenshots.empty()) return true; // nothing to look at: no GL at all
    auto offscreen = engine::HeadlessGraphics::Create(width, height, error);
    if (!offscreen || !renderer.AttachOutput(std::move(offscreen))) {
        ErrorLine::Print("cannot render headless pictures: " + (error.empty() ? "the renderer did not start" : error));
        return false;
    }
    // Drawing stays off until BeginFrame reaches a frame with a screenshot, so the other headless
    // frames cost no rendering.
    renderer.SetDrawing(false);
    return true;
}

void WindowPresenter::EnterBackground(engine::World& world) {
    m_InBackground = true;
    world.NotifyPause(true);
}

void WindowPresenter::LeaveBackground(engine::World& world) {
    m_InBackground = false;
    m_LastTick = 0;   // the time away is not game time
    m_FrameStart = 0; // nor a slow frame
    world.NotifyPause(false);
}

bool WindowPresenter::BeginFrame(engine::World& world, long long index) {
    // A quit nobody can refuse (a logout's SIGTERM): the editor keeps its unsaved level first.
    if (EditorRun::QuitSignalled()) {
        world.RequestQuit();
        return false;
    }
    if (!m_Window) {
        if (m_Renderer && m_Renderer->hasOutput()) m_Renderer->SetDrawing(m_ShotFrames.count(index) != 0);
        return true;
    }
    m_Window->Pump();
    // The editor may keep the window open to ask about unsaved edits; a refused close is forgotten,
    // so the next one asks again.
    if (m_Window->closeRequested()) {
        m_Window->ClearCloseRequest();
        if (EditorRun::MayQuit()) world.RequestQuit();
    }
    if (m_Window->hasFocus() != m_HadFocus) {
        m_HadFocus = m_Window->hasFocus();
        world.NotifyFocus(m_HadFocus);
    }
    if (m_Window->inBackground()) {
        if (!m_InBackground) EnterBackground(world);
        // Nobody else reads SDL's queue while no frames run; the window's watch has seen each event.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        m_Window->WaitForEvents(100);
        return false;
    }
    if (m_InBackground) LeaveBackground(world);
    return true;
}

void WindowPresenter::StartWork() {
    if (!m_AutoQuality) return;
    uint64_t now = SDL_GetPerformanceCounter();
    // Measured from start to start, so it includes presenting and the frame rate wait, unlike the
    // work time taken in EndFrame.
    m_LastFrameSeconds =
        m_FrameStart ? static_cast<double>(now - m_FrameStart) / static_cast<double>(SDL_GetPerformanceFrequency())
                     : 0.0;
    m_FrameStart = m_WorkStart = now;
}

float WindowPresenter::NextDeltaTime() {
    // A fixed step wins even in a window. It leaves m_LastTick at zero, so KeepTargetFrameRate
    // does not slow such a run down.
    if (m_Options.fixedDt || !m_Window) return m_Options.fixedDt.value_or(1.0f / 60.0f);
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = 1.0f / 60.0f;
    if (m_LastTick)
        dt = static_cast<float>(static_cast<double>(now - m_LastTick) /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
    m_LastTick = now;
    // After a 250 ms hitch the game advances by 0.1 s and drops the rest.
    return std::clamp(dt, 0.0f, k_MaxFrameTime);
}

void WindowPresenter::EndFrame(engine::World& world, long long index) {
    if (m_ShotFrames.count(index) && m_Renderer) {
        for (size_t i = 0; i < m_Options.screenshots.size(); ++i) {
            const auto& s = m_Options.screenshots[i];
            // Several screenshots may name the same frame, so the loop goes on after a match.
            if (s.frame != index) continue;
            // The writer's reason goes into the program's one line about it.
            size_t before = engine::Log::Errors().size();
            // Echo is off during the save so the writer's own message does not appear beside the
            // line printed below.
            engine::Log::SetEcho(false);
            bool saved = m_Renderer->SaveScreenshot(s.path);
            engine::Log::SetEcho(true);
            if (saved) {
                m_Written.insert(i);
            } else {
                // A longer list means this save logged something; without the comparison an older,
                // unrelated error could be quoted as the reason.
                auto errors = engine::Log::Errors();
                ErrorLine::Print("screenshot of frame " + std::to_string(s.frame) + " could not be written to '" +
                                 s.path + "'" + (errors.size() > before ? " (" + errors.back() + ")" : ""));
                m_Failed = true;
                // A failed screenshot counts as dealt with, or Finish would report it again as not
                // taken.
                m_Written.insert(i);
            }
        }
    }
    if (m_AutoQuality && m_WorkStart) {
        // The work before presenting: presenting may wait for the screen, which is no cost of the level.
        double work = static_cast<double>(SDL_GetPerformanceCounter() - m_WorkStart) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
        // Without a target rate the budget is that of 60 frames a second, about 16.7 ms.
        int fps = world.targetFrameRate() > 0 ? world.targetFrameRate() : 60;
        if (m_LastFrameSeconds > 0.0) m_AutoQuality->AddFrame(m_LastFrameSeconds, work, 1.0 / fps);
    }
    if (m_Window) m_Window->Present();
    if (m_Window) KeepTargetFrameRate(world);
}

// Whatever index is still absent from m_Written belongs to a frame the run never finished, such as
// frame 100 in a run of 80.
int WindowPresenter::Finish(long long framesRun) {
    for (size_t i = 0; i < m_Options.screenshots.size(); ++i) {
        if (m_Written.count(i)) continue;
        ErrorLine::Print("screenshot of frame " + std::to_string(m_Options.screenshots[i].frame) +
                         " was not taken: the run ended after " + std::to_string(framesRun) + " frames");
        m_Failed = true;
    }
    return m_Failed ? 1 : 0;
}

} // namespace app

namespace app {

void WindowPresenter::KeepTargetFrameRate(engine::World& world) const {
    int fps = world.targetFrameRate();
    // In the browser the page's animation frames pace the loop (a wait there would spin).
    if (fps <= 0 || !m_LastTick || !engine::Platform::k_MayBlock) return;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_LastTick) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    double left = 1.0 / fps - spent;
    // Whole milliseconds, rounded down: a frame a little early beats one a little late.
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

} // namespace app
