/*
 * Gathers SDL events, injected touches and script lines in queues, then folds them once per frame
 * into the state that the queries read. HandleEvent can run many times between frames and changes
 * no visible button or key. BeginFrame then works in a fixed order: scripted focus and pause
 * changes, script lines into the queues, mouse, keys and wheel out of them, the touch tracker, and
 * last the recording. Real and scripted input share these queues, so both obey the same rules.
 * Losing focus or pausing also goes through them, as queued releases.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
// SDL numbers the middle button 2 and the right one 3, while the engine has them the other way
// round. Extra side buttons give -1, which the caller drops.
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
// Guards the three-element button arrays, so a query for any other number answers false and never
// indexes past the end.
bool ValidButton(int b) { return b >= 0 && b < 3; }
} // namespace

// Scales window points to screen pixels and turns y upwards. With a 540 x 960 screen in a 270 x
// 480 window the scale is 2, so a click at (100, 80) becomes (200, 960 - 160) = (200, 800).
// Without video or a known window the scale stays 1.
Vector2 InputSystem::FromWindow(unsigned windowId, int x, int y) const {
    float sx = 1.0f, sy = 1.0f;
    // Window points and drawable pixels differ on high-density screens.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(win, &w, &h);
            // A window of zero width or height would make the division below fail, so the scale of
            // 1 is kept.
            if (w > 0 && h > 0) {
                sx = static_cast<float>(m_ScreenWidth) / static_cast<float>(w);
                sy = static_cast<float>(m_ScreenHeight) / static_cast<float>(h);
            }
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(m_ScreenHeight) - static_cast<float>(y) * sy};
}

// Returns true for each event kind it handles, even when the event itself is dropped, such as a
// key repeat or an extra mouse button.
bool InputSystem::HandleEvent(const SDL_Event& e) {
    // Events arrive between frames, possibly after a resize the last frame did not see.
    if (World* w = World::Current()) {
        m_ScreenWidth = w->screenWidth();
        m_ScreenHeight = w->screenHeight();
    }
    // Down, Move and Up of the mouse must carry the same source, or the tracker could not tell
    // that they belong to one touch.
    const TouchSource mouse{TouchSource::Origin::Mouse, 0, 0};
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL turns mouse clicks into fingers when asked to; the mouse path already has them.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        TouchEvent t;
        // Finger ids are only told apart within one touch device, so the device id is part of the
        // source.
        t.source = {TouchSource::Origin::Finger, static_cast<std::int64_t>(e.tfinger.touchId),
                    static_cast<std::int64_t>(e.tfinger.fingerId)};
        t.kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                 : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                          : TouchEvent::Kind::Move;
        // SDL gives finger positions as fractions from the top left. On a screen 960 high, y =
        // 0.25 becomes 0.75 * 960 = 720 from the bottom.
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
        // Only a real change of the left button reaches the tracker. After ReleaseEverything has
        // cleared the flag, the late button-up of a cancelled touch is ignored here.
        if (b == 0 && e.button.which != SDL_TOUCH_MOUSEID && down != m_MouseTouchDown) {
            m_MouseTouchDown = down;
            m_Tracker.Queue({mouse, down ? TouchEvent::Kind::Down : TouchEvent::Kind::Up, p, -1});
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        float steps = static_cast<float>(e.wheel.y);
        // Natural scrolling reports the reversed sign; turning it back keeps the direction the
        // same on every setup.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        // Several wheel events can arrive before one frame, so they add up: 1, 1 and -1 give 1.
        m_WheelQueue += steps;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is not a new press.
        if (e.key.repeat) return true;
        std::string name = KeyName(e.key.keysym.sym);
        if (!name.empty()) m_KeyQueue.emplace_back(std::move(name), e.type == SDL_KEYDOWN);
        return true;
    }
    default:
        return false;
    }
}

// Keys with the same meaning share one name, so callers need not know left from right or keypad
// from main block. Letters are lower case whether or not shift is down.
std::string InputSystem::KeyName(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
    case SDLK_F1:
        return "f1";
    case SDLK_ESCAPE:
        return "escape";
    case SDLK_DELETE:
        return "delete";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_SPACE:
        return "space";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_PAGEUP:
        return "pageup";
    case SDLK_PAGEDOWN:
        return "pagedown";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    // The equals key counts as plus because on common layouts plus is that key with shift.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return "plus";
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return "minus";
    // The GUI keys count as ctrl, so a shortcut that asks for "ctrl" also answers to Command on a
    // Mac.
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LGUI:
    case SDLK_RGUI:
        return "ctrl";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return "shift";
    default:
        return {};
    }
}

// Only queues the touch; it shows in touches() after the next Advance. The Script origin keeps
// finger 0 of a script apart from finger 0 of a real touch screen, and the id is also passed on as
// the preferred one.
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
    // A finger that does not move changes nothing, so there is no event to queue.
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

// A file that fails to load leaves the script already playing, and its cursors, untouched.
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

// The cursors index the old script's lists, so they start over with the new one. Set in mid-run, a
// script hands over all lines for frames already past at the next BeginFrame.
void InputSystem::SetScript(TouchScript script) {
    m_Script = std::move(script);
    m_ScriptCursor = 0;
    m_AppEventCursor = 0;
    m_DeviceCursor = 0;
}

// Takes the lines due up to this frame and stops at the first later one, so the list must be in
// frame order. With lines at 3, 5 and 7, frame 5 takes what is left of the first two and leaves 7.
void InputSystem::QueueScriptedDevices(long long frame) {
    if (!m_Script) return;
    using Kind = TouchScript::DeviceEvent::Kind;
    using Action = TouchScript::DeviceEvent::Action;
    const auto& events = m_Script->deviceEvents();
    while (m_DeviceCursor < events.size() && events[m_DeviceCursor].frame <= frame) {
        const TouchScript::DeviceEvent& d = events[m_DeviceCursor++];
        if (d.kind == Kind::Wheel)
            m_WheelQueue += d.steps;
        else if (d.kind == Kind::Key) {
            m_KeyQueue.emplace_back(d.key, d.action == Action::Down);
            // Only the press types a character; the release just ends the hold.
            if (d.action == Action::Down) {
                // One-character names are the letters and digits, which type themselves. Names
                // such as "left" match none of these cases and type nothing.
                if (d.key.size() == 1)
                    m_TypedQueue += d.key;
                else if (d.key == "space")
                    m_TypedQueue += ' ';
                else if (d.key == "minus")
                    m_TypedQueue += '-';
                else if (d.key == "return")
                    m_TypedQueue += '\n';
                else if (d.key == "backspace")
                    m_TypedQueue += '\b';
            }
        } else
            m_MouseQueue.push_back({d.action == Action::Down ? MouseEvent::Kind::Down
                                    : d.action == Action::Up ? MouseEvent::Kind::Up
                                                             : MouseEvent::Kind::Move,
                                    d.button, d.position});
    }
}

// Moves what was queued into this frame's wheel, typing and key sets, and records the changes with
// this frame's number.
void InputSystem::ApplyKeysAndWheel() {
    using Device = TouchScript::DeviceEvent;
    m_Wheel = m_WheelQueue;
    m_WheelQueue = 0.0f;
    m_Typed = std::move(m_TypedQueue);
    // A moved-from string has no promised content, so it is cleared before the next frame adds to
    // it.
    m_TypedQueue.clear();
    if (m_Wheel != 0.0f) {
        Device d;
        d.frame = m_Frame;
        d.kind = Device::Kind::Wheel;
        d.steps = m_Wheel;
        m_Recorder.WriteDeviceEvent(d);
    }
    m_KeysDown.clear();
    m_KeysUp.clear();
    for (auto& [name, pressed] : m_KeyQueue) {
        bool held = m_KeysHeld.count(name) != 0;
        // Drops a press of a held key and a release of a free one, so the sets and the recording
        // hold real changes only. A key pressed and released within one frame ends up in both
        // m_KeysDown and m_KeysUp but not in m_KeysHeld, so a quick tap is not lost.
        if (pressed == held) continue;
        if (pressed) {
            m_KeysHeld.insert(name);
            m_KeysDown.insert(name);
        } else {
            m_KeysHeld.erase(name);
            m_KeysUp.insert(name);
        }
        Device d;
        d.frame = m_Frame;
        d.kind = Device::Kind::Key;
        d.key = name;
        d.action = pressed ? Device::Action::Down : Device::Action::Up;
        m_Recorder.WriteDeviceEvent(d);
    }
    m_KeyQueue.clear();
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

// Uses <= and a loop, so lines stamped with a frame that was never run still play, late but in
// order.
void InputSystem::QueueScript(long long frame) {
    if (!m_Script) return;
    const auto& entries = m_Script->entries();
    while (m_ScriptCursor < entries.size() && entries[m_ScriptCursor].frame <= frame) {
        const TouchScript::Entry& e = entries[m_ScriptCursor++];
        Inject(e.id, e.position, e.phase);
    }
}

// Tells the world about scripted focus and pause changes. While m_Delivering is set,
// ApplicationStateChanged stamps them with m_Frame instead of the coming frame.
void InputSystem::DeliverScriptedAppEvents(World& world, long long frame) {
    if (!m_Script) return;
    const auto& events = m_Script->appEvents();
    m_Delivering = true;
    while (m_AppEventCursor < events.size() && events[m_AppEventCursor].frame <= frame) {
        // The cursor moves on before the world is told, so code reacting to the notice finds this
        // event already taken.
        const TouchScript::AppEvent& a = events[m_AppEventCursor++];
        if (a.kind == TouchScript::AppEvent::Kind::Focus)
            world.NotifyFocus(a.value);
        else
            world.NotifyPause(a.value);
    }
    m_Delivering = false;
}

// Plays the queued mouse events in order of arrival. Down and Up flags last one frame and are
// cleared first, while m_Held carries over. A click that starts and ends between two frames sets
// both flags and leaves the button not held.
void InputSystem::ApplyMouse() {
    using Device = TouchScript::DeviceEvent;
    m_Down.fill(false);
    m_Up.fill(false);
    // The right and middle buttons are recorded in the device lines (the left one is the touch);
    // a move is written only while one of them is held, once per frame.
    bool moved = false;
    for (const MouseEvent& m : m_MouseQueue) {
        m_MousePosition = {m.position.x, m.position.y, 0.0f};
        Device d;
        d.frame = m_Frame;
        d.kind = Device::Kind::Mouse;
        d.button = m.button;
        d.position = m.position;
        // Both a window and a script can press the same button, so a second Down while it is held
        // counts for nothing.
        if (m.kind == MouseEvent::Kind::Down && !m_Held[m.button]) {
            m_Held[m.button] = true;
            m_Down[m.button] = true;
            d.action = Device::Action::Down;
            if (m.button != 0) m_Recorder.WriteDeviceEvent(d);
        } else if (m.kind == MouseEvent::Kind::Up && m_Held[m.button]) {
            m_Held[m.button] = false;
            m_Up[m.button] = true;
            d.action = Device::Action::Up;
            if (m.button != 0) m_Recorder.WriteDeviceEvent(d);
        } else if (m.kind == MouseEvent::Kind::Move) {
            moved = true;
        }
    }
    // Starts at 1 because the left button is recorded as a touch. A button pressed in this very
    // frame is skipped, as its Down line has just been written. The position is the last one of
    // the frame, however many moves came in.
    for (int b = 1; b < 3 && moved; ++b)
        if (m_Held[b] && !m_Down[b]) {
            Device d;
            d.frame = m_Frame;
            d.kind = Device::Kind::Mouse;
            d.button = b;
            d.position = {m_MousePosition.x, m_MousePosition.y};
            d.action = Device::Action::Move;
            m_Recorder.WriteDeviceEvent(d);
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
    // Script lines must be queued before the Apply calls and Advance below, or they would take
    // effect one frame late. They land behind the real events that came in since the last frame.
    QueueScript(m_Frame);
    QueueScriptedDevices(m_Frame);
    ApplyMouse();
    ApplyKeysAndWheel();
    m_Tracker.Advance();
    // Comes last because it writes the touch list that Advance has just worked out for this frame.
    m_Recorder.Write(m_Frame, m_Tracker.touches());
}

// Queues releases rather than clearing the held state, so game code still sees GetMouseButtonUp
// and GetKeyUp for everything let go. From a scripted notice they apply in the same frame, as
// ApplyMouse and ApplyKeysAndWheel run afterwards; from a window they wait for the next one.
void InputSystem::ReleaseEverything() {
    m_Tracker.CancelAll();
    m_MouseTouchDown = false;
    // The release happens at the last applied position, so the pointer does not jump.
    for (int b = 0; b < 3; ++b)
        if (m_Held[b]) m_MouseQueue.push_back({MouseEvent::Kind::Up, b, {m_MousePosition.x, m_MousePosition.y}});
    for (const std::string& key : m_KeysHeld)
        m_KeyQueue.emplace_back(key, false);
}

// Lets go of all input on losing focus or pausing, then records what differs from the last
// recorded state. Between frames, with m_Frame at 9, frameCount() is 10, so a window's change is
// stamped 10; a scripted one inside frame 9 is stamped 9.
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

// The result is a reference, so the empty list is static and outlives the call.
const std::vector<Touch>& InputSystem::touches() const {
    static const std::vector<Touch> k_None;
    return touchTrackingEnabled() ? m_Tracker.touches() : k_None;
}

bool InputSystem::GetMouseButton(int b) const { return ValidButton(b) && m_Held[b]; }
bool InputSystem::GetMouseButtonDown(int b) const { return ValidButton(b) && m_Down[b]; }
bool InputSystem::GetMouseButtonUp(int b) const { return ValidButton(b) && m_Up[b]; }

} // namespace engine
