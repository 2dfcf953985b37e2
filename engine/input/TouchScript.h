#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Touches read from a text file, one event a line: `frame id x y phase`. Frames count from 0,
/// x and y are pixels from the bottom left, '#' starts a comment. Lines `frame focus 0|1` (focus
/// lost / gained) and `frame pause 0|1` (resumed / paused by the system) script the application's
/// notifications. A desktop's other devices have lines of their own: `frame wheel STEPS` (the mouse
/// wheel, positive away from the user), `frame key NAME 0|1` (a key released / pressed; names as
/// InputSystem::KeyName gives them) and `frame mouse right|middle x y down|move|up` (the other mouse
/// buttons; the left one is a touch). This is also the format that recordings are written in, so a
/// recording replays the run's touches and notifications exactly.
class TouchScript {
  public:
    struct Entry {
        long long frame = 0;
        int id = 0;
        Vector2 position;
        TouchPhase phase = TouchPhase::Began;
    };
    /// A focus or pause notification delivered at the start of `frame`.
    struct AppEvent {
        enum class Kind { Focus, Pause };
        long long frame = 0;
        Kind kind = Kind::Focus;
        /// Focus: true when gained. Pause: true when paused.
        bool value = false;
    };

    /// A wheel turn, a key or a right or middle mouse button, applied at the start of `frame`.
    struct DeviceEvent {
        enum class Kind { Wheel, Key, Mouse };
        enum class Action { Down, Move, Up };
        long long frame = 0;
        Kind kind = Kind::Wheel;
        /// Wheel: steps this frame.
        float steps = 0.0f;
        /// Key: its name.
        std::string key;
        /// Mouse: 1 right, 2 middle.
        int button = 1;
        Vector2 position;
        /// Key and mouse: pressed, moved (mouse only) or released.
        Action action = Action::Down;
    };

    /// Reads and checks a whole file of at most 16 MiB; on failure returns nothing and sets `error`
    /// to one line naming the file and line.
    static std::optional<TouchScript> Load(const std::string& path, std::string& error);
    /// The same from a stream; `name` is used in messages.
    static std::optional<TouchScript> Parse(std::istream& in, const std::string& name, std::string& error);

    /// In file order, which is frame order.
    const std::vector<Entry>& entries() const { return m_Entries; }
    /// In file order, which is frame order.
    const std::vector<AppEvent>& appEvents() const { return m_AppEvents; }

    /// In file order, which is frame order.
    const std::vector<DeviceEvent>& deviceEvents() const { return m_DeviceEvents; }

    /// One notification line of the format.
    static std::string FormatLine(long long frame, AppEvent::Kind kind, bool value);
    /// One device line of the format.
    static std::string FormatLine(const DeviceEvent& event);

  private:
    std::vector<Entry> m_Entries;
    std::vector<AppEvent> m_AppEvents;
    std::vector<DeviceEvent> m_DeviceEvents;
};

} // namespace engine
