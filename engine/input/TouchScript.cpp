/*
 * Reads touch scripts into three lists (touches, notifications, device events) and writes single
 * lines of the same format for recordings. Load puts a size-limited file into memory and passes it
 * to Parse, which splits each line into words, picks the kind of line from the second word and the
 * word count, and checks every field before storing anything from that line. One frame counter
 * runs across all three kinds, so frames may repeat but not go back. The first bad line ends the
 * parse with an error and no script.
 */
#include "engine/input/TouchScript.h"

#include "engine/core/NumberText.h"
#include "engine/data/JsonFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {
bool ParseWhole(const std::string& s, long long& out) {
    // strtoll reports overflow through errno but does not reset it, so an old error has to be
    // cleared first. The `*end` test refuses trailing text such as "12x", and the empty test is
    // needed because strtoll stops at the terminator of "" without an error. `out` is left alone
    // on failure.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ParseNumber(const std::string& s, float& out) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof reads "inf" and "nan" as valid numbers, so they need the isfinite test.
    if (s.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
// Small enough that the checked long long id fits an int when Parse casts it.
constexpr long long k_MaxId = 1000000;
/// A key name: lower-case letters and digits, as InputSystem names keys.
bool IsKeyName(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}
/// Shortest text that reads back as the same float.
std::string FloatText(float f) { return engine::NumberText::Shortest(f); }
} // namespace

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // Opening a directory as a stream can succeed on some systems and fail only on reading, so it
    // is ruled out first. With `ec` the test does not throw.
    if (!std::filesystem::is_directory(path, ec)) in.open(path);
    if (!in.is_open() || !in) {
        error = "touches file '" + path + "': cannot be opened";
        return std::nullopt;
    }
    // Bounded like the data files, so that /dev/zero or a runaway file is refused instead of read
    // until memory runs out.
    std::string text(JsonFile::k_MaxBytes + 1, '\0');
    // Asks for one byte more than the limit, so a file of exactly k_MaxBytes passes and a longer
    // one shows by its size. A shorter file sets eof and fail on the stream, which is normal here;
    // gcount gives the real length and only bad() means a read error.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > JsonFile::k_MaxBytes) {
        error = "touches file '" + path + "': larger than the 16 MiB limit";
        return std::nullopt;
    }
    if (in.bad()) {
        error = "touches file '" + path + "': read error";
        return std::nullopt;
    }
    std::istringstream all(std::move(text));
    return Parse(all, path, error);
}

std::optional<TouchScript> TouchScript::Parse(std::istream& in, const std::string& name, std::string& error) {
    TouchScript script;
    // Whether each id is down after the lines read so far.
    std::map<int, bool> down;
    long long lastFrame = 0;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "touches file '" + name + "' line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A comment may follow data on the same line; a line left without words is skipped but
        // still counted for messages.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.empty()) continue;
        // Device lines have 3, 4 or 6 words, so they must be taken out before the five-word touch
        // check. In a touch line the second word is a number and cannot match these names. "12
        // mouse right 300 200 down" has six words and becomes button 1, action Down, at (300,
        // 200).
        if (f.size() >= 3 && (f[1] == "wheel" || f[1] == "key" || f[1] == "mouse")) {
            DeviceEvent d;
            if (!ParseWhole(f[0], d.frame) || d.frame < 0)
                return fail("frame '" + f[0] + "' is not a whole number >= 0");
            if (f[1] == "wheel") {
                d.kind = DeviceEvent::Kind::Wheel;
                if (f.size() != 3 || !ParseNumber(f[2], d.steps))
                    return fail("expected 'frame wheel STEPS' with a number of steps");
            } else if (f[1] == "key") {
                d.kind = DeviceEvent::Kind::Key;
                // The word count is tested first, so that f[3] is read only when it exists; the
                // mouse branch relies on the same order.
                if (f.size() != 4 || !IsKeyName(f[2]) || (f[3] != "0" && f[3] != "1"))
                    return fail("expected 'frame key NAME 0|1' with a lower-case key name");
                d.key = f[2];
                d.action = f[3] == "1" ? DeviceEvent::Action::Down : DeviceEvent::Action::Up;
            } else {
                d.kind = DeviceEvent::Kind::Mouse;
                if (f.size() != 6 || (f[2] != "right" && f[2] != "middle") || !ParseNumber(f[3], d.position.x) ||
                    !ParseNumber(f[4], d.position.y) || (f[5] != "down" && f[5] != "move" && f[5] != "up"))
                    return fail("expected 'frame mouse right|middle x y down|move|up'");
                d.button = f[2] == "right" ? 1 : 2;
                d.action = f[5] == "down"   ? DeviceEvent::Action::Down
                           : f[5] == "move" ? DeviceEvent::Action::Move
                                            : DeviceEvent::Action::Up;
            }
            if (d.frame < lastFrame)
                return fail("frame " + std::to_string(d.frame) + " comes after frame " + std::to_string(lastFrame) +
                            "; lines must be in frame order");
            lastFrame = d.frame;
            script.m_DeviceEvents.push_back(std::move(d));
            continue;
        }
        if (f.size() == 3 && (f[1] == "focus" || f[1] == "pause")) {
            AppEvent a;
            a.kind = f[1] == "focus" ? AppEvent::Kind::Focus : AppEvent::Kind::Pause;
            if (!ParseWhole(f[0], a.frame) || a.frame < 0)
                return fail("frame '" + f[0] + "' is not a whole number >= 0");
            if (f[2] != "0" && f[2] != "1") return fail(f[1] + " '" + f[2] + "' is not 0 or 1");
            a.value = f[2] == "1";
            if (a.frame < lastFrame)
                return fail("frame " + std::to_string(a.frame) + " comes after frame " + std::to_string(lastFrame) +
                            "; lines must be in frame order");
            lastFrame = a.frame;
            script.m_AppEvents.push_back(a);
            continue;
        }
        // Three words with an unknown name are most likely a misspelt notification, which deserves
        // a clearer message than the wrong field count.
        if (f.size() == 3)
            return fail("unknown notification '" + f[1] + "' (use 'frame focus 0|1' or 'frame pause 0|1')");
        if (f.size() != 5) return fail("expected 5 fields 'frame id x y phase', found " + std::to_string(f.size()));
        Entry e;
        long long id = 0;
        if (!ParseWhole(f[0], e.frame) || e.frame < 0) return fail("frame '" + f[0] + "' is not a whole number >= 0");
        if (!ParseWhole(f[1], id) || id < 0 || id > k_MaxId)
            return fail("id '" + f[1] + "' is not a whole number from 0 to 1000000");
        e.id = static_cast<int>(id);
        if (!ParseNumber(f[2], e.position.x)) return fail("x '" + f[2] + "' is not a number");
        if (!ParseNumber(f[3], e.position.y)) return fail("y '" + f[3] + "' is not a number");
        auto phase = ParseTouchPhase(f[4]);
        if (!phase) return fail("unknown phase '" + f[4] + "' (use Began, Moved, Stationary, Ended or Canceled)");
        e.phase = *phase;
        if (e.frame < lastFrame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame) +
                        "; lines must be in frame order");
        lastFrame = e.frame;
        // An id not seen before is added here as false, meaning not down.
        bool isDown = down[e.id];
        if (e.phase == TouchPhase::Began && isDown) return fail("touch " + f[1] + " begins again while it is down");
        if (e.phase != TouchPhase::Began && !isDown)
            return fail("touch " + f[1] + " is " + f[4] + " but has not begun");
        // Ended and Canceled free the id, so a later line may begin it again, even in the same
        // frame, while Moved after Ended is refused. A touch still down when the file ends is
        // accepted.
        down[e.id] = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary;
        script.m_Entries.push_back(e);
    }
    // getline stops the loop both at the end of the input and on an error; only bad() tells them
    // apart.
    if (in.bad()) {
        error = "touches file '" + name + "': read error after line " + std::to_string(lineNo);
        return std::nullopt;
    }
    return script;
}

std::string TouchScript::FormatLine(long long frame, AppEvent::Kind kind, bool value) {
    return std::to_string(frame) + (kind == AppEvent::Kind::Focus ? " focus " : " pause ") + (value ? "1" : "0");
}

// Writes the words in the order Parse expects: a wheel turn of -1.5 steps in frame 30 gives "30
// wheel -1.5". For a key, every action but Up is written as 1, and for a mouse line every button
// but 2 is written as right.
std::string TouchScript::FormatLine(const DeviceEvent& d) {
    std::string line = std::to_string(d.frame);
    switch (d.kind) {
    case DeviceEvent::Kind::Wheel:
        return line + " wheel " + FloatText(d.steps);
    case DeviceEvent::Kind::Key:
        return line + " key " + d.key + (d.action == DeviceEvent::Action::Up ? " 0" : " 1");
    case DeviceEvent::Kind::Mouse:
        break;
    }
    const char* action = d.action == DeviceEvent::Action::Down   ? "down"
                         : d.action == DeviceEvent::Action::Move ? "move"
                                                                 : "up";
    return line + " mouse " + (d.button == 2 ? "middle " : "right ") + FloatText(d.position.x) + " " +
           FloatText(d.position.y) + " " + action;
}

} // namespace engine
