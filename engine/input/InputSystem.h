#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Vector3.h"
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"
#include "engine/input/TouchTracker.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

/// Touches and the mouse. The app hands it every SDL event (HandleEvent); at frame step 1
/// (BeginFrame) it folds what arrived, plus this frame's scripted touches, into the frame's touch
/// list and mouse state, and appends the list to the recording if one is open.
class InputSystem : public EngineSystem {
  public:
    /// Queues finger and mouse events; returns whether the event was one of them.
    bool HandleEvent(const SDL_Event& event);
    /// Touches for a bot or test: the same path as a script line at the current frame.
    void Inject(int fingerId, Vector2 position, TouchPhase phase);

    /// Plays the file's touches from its frame numbers on; logs and returns false when it is bad.
    bool LoadScript(const std::string& path);
    void SetScript(TouchScript script);
    /// Records every touch change of the run; logs and returns false when the file cannot be written.
    bool StartRecording(const std::string& path);
    /// Puts the recording in place; false with `error` set when a write failed (no file is left).
    bool StopRecording(std::string& error) { return m_Recorder.Close(error); }

    void BeginFrame(World& world) override;
    /// Losing focus or being paused cancels the touches that are down and lets go of the mouse.
    /// Each change of focus or pause is recorded, stamped with the frame that sees it first.
    void ApplicationStateChanged(World& world) override;
    /// A recording still open here is put in place; a failure goes to the error log.
    void Shutdown(World&) override;

    /// This frame's touches; empty while touch tracking is off.
    const std::vector<Touch>& touches() const;
    /// This frame's touches whether tracking is on or not (the UI's pointer source).
    const std::vector<Touch>& allTouches() const { return m_Tracker.touches(); }

    /// Tracking is switched on and off by its users in pairs; it is on while any user wants it.
    void EnableTouchTracking() { ++m_TrackingUsers; }
    void DisableTouchTracking() {
        if (m_TrackingUsers > 0) --m_TrackingUsers;
    }
    bool touchTrackingEnabled() const { return m_TrackingUsers > 0; }
    bool multiTouchEnabled() const { return m_Tracker.multiTouch(); }
    void SetMultiTouchEnabled(bool enabled) { m_Tracker.SetMultiTouch(enabled); }

    /// Pixels, origin bottom left; z is 0.
    Vector3 mousePosition() const { return m_MousePosition; }
    /// Buttons 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Wheel steps this frame, positive away from the user.
    float mouseScrollDelta() const { return m_Wheel; }
    /// Keys by name ("escape", "delete", "z", "ctrl", "shift", "left", "pageup", "plus"...): held,
    /// pressed this frame, released this frame.
    bool GetKey(const std::string& name) const { return m_KeysHeld.count(name) != 0; }
    bool GetKeyDown(const std::string& name) const { return m_KeysDown.count(name) != 0; }
    bool GetKeyUp(const std::string& name) const { return m_KeysUp.count(name) != 0; }
    /// What scripted key presses typed this frame, for the focused text field: letters, digits, space
    /// and '-' as text, '\n' for Return and '\b' for Backspace. A window's keyboard types through the
    /// platform's text events instead, so its keys are never typed twice.
    const std::string& scriptedTyping() const { return m_Typed; }
    /// The name a key goes by in scripts and queries; empty for keys nothing uses.
    static std::string KeyName(int sdlKeycode);

  private:
    struct MouseEvent {
        enum class Kind { Move, Down, Up };
        Kind kind = Kind::Move;
        int button = 0;
        Vector2 position;
    };
    /// SDL window coordinates (origin top left, window points) to screen pixels.
    Vector2 FromWindow(unsigned windowId, int x, int y) const;
    void ApplyMouse();
    void QueueScript(long long frame);
    void DeliverScriptedAppEvents(World& world, long long frame);
    void ReleaseEverything();
    void QueueScriptedDevices(long long frame);
    void ApplyKeysAndWheel();

    TouchTracker m_Tracker;
    TouchRecorder m_Recorder;
    std::optional<TouchScript> m_Script;
    size_t m_ScriptCursor = 0;
    size_t m_AppEventCursor = 0;
    /// The focus and pause last recorded, so that only changes are written.
    bool m_RecordedFocus = true;
    bool m_RecordedPause = false;
    /// Set while this frame's scripted notifications are delivered: they belong to this frame.
    bool m_Delivering = false;
    std::vector<MouseEvent> m_MouseQueue;
    size_t m_DeviceCursor = 0;
    /// Keys as they arrived since the last frame: name and pressed.
    std::vector<std::pair<std::string, bool>> m_KeyQueue;
    float m_WheelQueue = 0.0f;
    std::string m_TypedQueue;
    std::string m_Typed;
    float m_Wheel = 0.0f;
    std::set<std::string> m_KeysHeld, m_KeysDown, m_KeysUp;
    std::array<bool, 3> m_Held{};
    std::array<bool, 3> m_Down{};
    std::array<bool, 3> m_Up{};
    Vector3 m_MousePosition;
    bool m_MouseTouchDown = false;
    int m_TrackingUsers = 0;
    int m_ScreenWidth = 540;
    int m_ScreenHeight = 960;
    long long m_Frame = 0;
};

} // namespace engine
