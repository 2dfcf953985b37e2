#pragma once
#include "engine/render/GraphicsOutput.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// The desktop window with its GL ES 3 context. It watches the window's own events (size, focus,
/// minimise, F11, close) as SDL queues them, so whoever else reads SDL's queue (input) loses nothing.
class SdlWindow : public GraphicsOutput {
  public:
    /// Null (with the reason in `error`) when no window or context can be made.
    static std::unique_ptr<SdlWindow> Create(int width, int height, const std::string& title, std::string& error);
    /// Use Create.
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool MakeCurrent() override;
    int width() const override;
    int height() const override;
    GLuint framebuffer() const override { return 0; }
    void Present() override;

    /// Lets SDL gather new events (the watch sees them) and applies a pending full-screen switch.
    void Pump();
    /// Sleeps until an event arrives or `milliseconds` pass (used while in the background).
    void WaitForEvents(int milliseconds);

    /// Minimised, hidden, or the app sent to the background: draw nothing until it comes back.
    bool inBackground() const { return m_Background; }
    bool hasFocus() const { return m_Focus; }
    bool closeRequested() const { return m_Close; }
    /// The close was answered (and refused): the next close request is a new one.
    void ClearCloseRequest() { m_Close = false; }
    bool fullscreen() const { return m_Fullscreen; }
    /// SDL's id of this window (window events carry it).
    uint32_t windowId() const { return SDL_GetWindowID(m_Window); }
    void SetFullscreen(bool on);

  private:
    static int Watch(void* self, SDL_Event* e);
    void OnEvent(const SDL_Event& e);

    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    bool m_Background = false;
    bool m_Focus = true;
    bool m_Close = false;
    bool m_Fullscreen = false;
    bool m_ToggleFullscreen = false;
};

} // namespace engine
