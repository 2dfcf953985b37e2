/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's events into state that callers
 * poll. Create registers an event watch, so OnEvent runs as events are added to SDL's queue and
 * only sets flags. Pump gathers events and then carries out a full-screen switch those flags asked
 * for. The destructor removes the watch before it releases the handles.
 */
#include "engine/render/SdlWindow.h"

#include "engine/core/Platform.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Create(int width, int height, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while creating the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Owned from here on, so the early returns below run the destructor, which tests each handle
    // for null.
    auto w = std::make_unique<SdlWindow>();
    w->m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_Window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_Context = SDL_GL_CreateContext(w->m_Window);
    if (!w->m_Context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    // The watch keeps a raw pointer; the object stays at its heap address when the unique_ptr is
    // moved.
    SDL_AddEventWatch(&SdlWindow::Watch, w.get());
    return w;
}

SdlWindow::~SdlWindow() {
    SDL_DelEventWatch(&SdlWindow::Watch, this);
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_Window || m_Context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::MakeCurrent() { return SDL_GL_MakeCurrent(m_Window, m_Context) == 0; }

int SdlWindow::width() const {
    // Drawable size is in pixels: on a 2x high-DPI display, an 800-unit-wide window can report
    // 1600.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return h;
}

void SdlWindow::Present() { SDL_GL_SwapWindow(m_Window); }

void SdlWindow::Pump() {
    SDL_PumpEvents();
    // Clearing the flag first makes each request count once; two F11 presses between pumps still
    // give one switch.
    if (m_ToggleFullscreen) {
        m_ToggleFullscreen = false;
        SetFullscreen(!m_Fullscreen);
    }
}

void SdlWindow::WaitForEvents(int milliseconds) {
    // A null event leaves the queue as it is; the watch has already seen whatever arrived.
    if (Platform::k_MayBlock) SDL_WaitEventTimeout(nullptr, milliseconds);
    Pump();
}

void SdlWindow::SetFullscreen(bool on) {
    // The state changes only on success, so the next toggle starts from the mode really in effect.
    if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_Fullscreen = on;
}

int SdlWindow::Watch(void* self, SDL_Event* e) {
    static_cast<SdlWindow*>(self)->OnEvent(*e);
    // SDL ignores a watch's return value; the event stays queued for other readers.
    return 0;
}

void SdlWindow::OnEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        m_Close = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        m_Background = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        m_Background = false;
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding F11 switches once.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) m_ToggleFullscreen = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(m_Window)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            m_Background = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_Background = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_Focus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_Focus = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m_Close = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace engine
