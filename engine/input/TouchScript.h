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
/// notifications. This is also the format that recordings are written in, so a recording replays
/// the run's touches and notifications exactly.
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

    /// Reads and checks a whole file of at most 16 MiB; on failure returns nothing and sets `error`
    /// to one line naming the file and line.
    static std::optional<TouchScript> Load(const std::string& path, std::string& error);
    /// The same from a stream; `name` is used in messages.
    static std::optional<TouchScript> Parse(std::istream& in, const std::string& name, std::string& error);

    /// In file order, which is frame order.
    const std::vector<Entry>& entries() const { return m_Entries; }
    /// In file order, which is frame order.
    const std::vector<AppEvent>& appEvents() const { return m_AppEvents; }

    /// One notification line of the format.
    static std::string FormatLine(long long frame, AppEvent::Kind kind, bool value);

  private:
    std::vector<Entry> m_Entries;
    std::vector<AppEvent> m_AppEvents;
};

} // namespace engine
