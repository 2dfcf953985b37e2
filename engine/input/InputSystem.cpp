#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
} // namespace

Vector2 InputSystem::FromWindow(unsigned windowId, int x, int y) const {
    float sx = 1.0f, sy = 1.0f;
    // Window points and drawable pixels differ on high-density screens.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(win, &w, &h);
            if (w > 0 && h > 0) {
                sx = static_cast<float>(m_ScreenWidth) / static_cast<float>(w);
                sy = static_cast<float>(m_ScreenHeight) / static_cast<float>(h);
            }
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(m_ScreenHeight) - static_cast<float>(y) * sy};
}

bool InputSystem::HandleEvent(const SDL_Event& e) {
    // Events arrive between frames, possibly after a resize the last frame did not see.
    if (World* w = World::Current()) {
        m_ScreenWidth = w->screenWidth();
        m_ScreenHeight = w->screenHeight();
    }
    const TouchSource mouse{TouchSource::Origin::Mouse, 0, 0};
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL turns mouse clicks into fingers when asked to; the mouse path already has them.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        TouchEvent t;
        t.source = {TouchSource::Origin::Finger, static_cast<std::int64_t>(e.tfinger.touchId),
                    static_cast<std::int64_t>(e.tfinger.fingerId)};
        t.kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                 : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                          : TouchEvent::Kind::Move;
        t.position = {e.tfinger.x * static_cast<float>(m_ScreenWidth),
                      (1.0f - e.tfinger.y) * static_cast<float>(m_ScreenHeight)};
        m_Tracker.Queue(t);
        return true;
    }
    case SDL_MOUSEMOTION: {
        Vector2 p = FromWindow(e.motion.windowID, e.motion.x, e.motion.y);
        m_MouseQueue.push_back({MouseEvent::Kind::Move, 0, p});
        // Mouse events that SDL made from a finger only move the pointer; the finger is the touch.
        if (e.motion.which != SDL_TOUCH_MOUSEID && m_MouseTouchDown)
            m_Tracker.Queue({mouse, TouchEvent::Kind::Move, p, -1});
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Vector2 p = FromWindow(e.button.windowID, e.button.x, e.button.y);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int b = ButtonIndex(e.button.button);
        if (b >= 0) m_MouseQueue.push_back({down ? MouseEvent::Kind::Down : MouseEvent::Kind::Up, b, p});
        if (b == 0 && e.button.which != SDL_TOUCH_MOUSEID && down != m_MouseTouchDown) {
            m_MouseTouchDown = down;
            m_Tracker.Queue({mouse, down ? TouchEvent::Kind::Down : TouchEvent::Kind::Up, p, -1});
        }
        return true;
    }
    default:
        return false;
    }
}

void InputSystem::Inject(int fingerId, Vector2 position, TouchPhase phase) {
    TouchEvent t;
    t.source = {TouchSource::Origin::Script, 0, fingerId};
    t.position = position;
    t.preferredId = fingerId;
    switch (phase) {
    case TouchPhase::Began:
        t.kind = TouchEvent::Kind::Down;
        break;
    case TouchPhase::Moved:
        t.kind = TouchEvent::Kind::Move;
        break;
    case TouchPhase::Stationary:
        return;
    case TouchPhase::Ended:
        t.kind = TouchEvent::Kind::Up;
        break;
    case TouchPhase::Canceled:
        t.kind = TouchEvent::Kind::Cancel;
        break;
    }
    m_Tracker.Queue(t);
}

bool InputSystem::LoadScript(const std::string& path) {
    std::string error;
    auto script = TouchScript::Load(path, error);
    if (!script) {
        Log::Error(error);
        return false;
    }
    SetScript(std::move(*script));
    return true;
}

void InputSystem::SetScript(TouchScript script) {
    m_Script = std::move(script);
    m_ScriptCursor = 0;
    m_AppEventCursor = 0;
}

bool InputSystem::StartRecording(const std::string& path) {
    std::string error;
    if (!m_Recorder.Open(path, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

void InputSystem::Shutdown(World&) {
    std::string error;
    if (!m_Recorder.Close(error)) Log::Error(error);
}

void InputSystem::QueueScript(long long frame) {
    if (!m_Script) return;
    const auto& entries = m_Script->entries();
    while (m_ScriptCursor < entries.size() && entries[m_ScriptCursor].frame <= frame) {
        const TouchScript::Entry& e = entries[m_ScriptCursor++];
        Inject(e.id, e.position, e.phase);
    }
}

void InputSystem::DeliverScriptedAppEvents(World& world, long long frame) {
    if (!m_Script) return;
    const auto& events = m_Script->appEvents();
    m_Delivering = true;
    while (m_AppEventCursor < events.size() && events[m_AppEventCursor].frame <= frame) {
        const TouchScript::AppEvent& a = events[m_AppEventCursor++];
        if (a.kind == TouchScript::AppEvent::Kind::Focus)
            world.NotifyFocus(a.value);
        else
            world.NotifyPause(a.value);
    }
    m_Delivering = false;
}

void InputSystem::ApplyMouse() {
    m_Down.fill(false);
    m_Up.fill(false);
    for (const MouseEvent& m : m_MouseQueue) {
        m_MousePosition = {m.position.x, m.position.y, 0.0f};
        if (m.kind == MouseEvent::Kind::Down) {
            m_Held[m.button] = true;
            m_Down[m.button] = true;
        } else if (m.kind == MouseEvent::Kind::Up && m_Held[m.button]) {
            m_Held[m.button] = false;
            m_Up[m.button] = true;
        }
    }
    m_MouseQueue.clear();
}

void InputSystem::BeginFrame(World& world) {
    m_ScreenWidth = world.screenWidth();
    m_ScreenHeight = world.screenHeight();
    // Frames count from 0 in scripts and recordings.
    m_Frame = world.frameCount() - 1;
    // Before the touches, as a window's notifications arrive before the frame's input.
    DeliverScriptedAppEvents(world, m_Frame);
    QueueScript(m_Frame);
    ApplyMouse();
    m_Tracker.Advance();
    m_Recorder.Write(m_Frame, m_Tracker.touches());
}

void InputSystem::ReleaseEverything() {
    m_Tracker.CancelAll();
    m_MouseTouchDown = false;
    for (int b = 0; b < 3; ++b)
        if (m_Held[b]) m_MouseQueue.push_back({MouseEvent::Kind::Up, b, {m_MousePosition.x, m_MousePosition.y}});
}

void InputSystem::ApplicationStateChanged(World& world) {
    if (!world.hasFocus() || world.paused()) ReleaseEverything();
    // A window reports between frames, so the change belongs to the frame about to run; a scripted
    // one is delivered inside its own frame.
    long long frame = m_Delivering ? m_Frame : world.frameCount();
    using Kind = TouchScript::AppEvent::Kind;
    if (world.hasFocus() != m_RecordedFocus) {
        m_RecordedFocus = world.hasFocus();
        m_Recorder.WriteAppEvent(frame, Kind::Focus, m_RecordedFocus);
    }
    if (world.paused() != m_RecordedPause) {
        m_RecordedPause = world.paused();
        m_Recorder.WriteAppEvent(frame, Kind::Pause, m_RecordedPause);
    }
}

const std::vector<Touch>& InputSystem::touches() const {
    static const std::vector<Touch> k_None;
    return touchTrackingEnabled() ? m_Tracker.touches() : k_None;
}

bool InputSystem::GetMouseButton(int b) const { return ValidButton(b) && m_Held[b]; }
bool InputSystem::GetMouseButtonDown(int b) const { return ValidButton(b) && m_Down[b]; }
bool InputSystem::GetMouseButtonUp(int b) const { return ValidButton(b) && m_Up[b]; }

} // namespace engine
