#pragma once
#include "app/CommandLine.h"
#include "engine/render/AutoQuality.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace engine {
class RenderSystem;
class SdlWindow;
class World;
} // namespace engine

namespace app {

/// Puts frames on screen or into pictures: opens the window (or, headless with --screenshot, an
/// off-screen picture; headless without it, no GL at all), pauses while the window is in the
/// background, times frames without a jump after a pause, writes the requested screenshots and
/// presents each finished frame.
class WindowPresenter {
  public:
    explicit WindowPresenter(const CommandLine& options);
    ~WindowPresenter();

    /// Adds the render system to the world; false (with a one-line message) when the window or the
    /// off-screen picture that was asked for cannot be made.
    bool SetUp(engine::World& world);
    bool windowed() const { return m_Window != nullptr; }

    /// Before frame `index`: window events, background pause. False while no frame should run.
    bool BeginFrame(engine::World& world, long long index);
    /// Seconds for the next frame: the fixed frame time, or the wall clock in a window (at most 0.1 s,
    /// and never the time spent in the background).
    float NextDeltaTime();
    /// Marks the start of the frame's work (after the window's events), for the automatic quality.
    void StartWork();
    /// After frame `index`: writes the screenshots due at it and presents the frame.
    void EndFrame(engine::World& world, long long index);
    /// 0, or 1 after a failed or never reached screenshot (each reported on standard error).
    int Finish(long long framesRun);

  private:
    /// In a window, waits out the rest of the frame when the game asked for a frame rate.
    void KeepTargetFrameRate(engine::World& world) const;
    void EnterBackground(engine::World& world);
    void LeaveBackground(engine::World& world);

    const CommandLine& m_Options;
    engine::RenderSystem* m_Renderer = nullptr;
    engine::SdlWindow* m_Window = nullptr;
    std::set<long long> m_ShotFrames;
    std::set<size_t> m_Written;
    bool m_Failed = false;
    bool m_InBackground = false;
    bool m_HadFocus = true;
    uint64_t m_LastTick = 0;
    /// In a window without --quality: the level follows the frame cost.
    std::optional<engine::AutoQuality> m_AutoQuality;
    uint64_t m_WorkStart = 0;
    uint64_t m_FrameStart = 0;
    double m_LastFrameSeconds = 0.0;
};

} // namespace app
