/*
 * Turns each frame's touch list, and the notification and device events, into lines that
 * TouchScript::Parse can read back, and sends them to one FileOutput. Open must succeed first:
 * while the output is not open, or once a write has failed, the write methods return without doing
 * anything. Close then reports whether the recording was put in place.
 */
#include "engine/input/TouchRecorder.h"

#include "engine/core/NumberText.h"

#include <charconv>

namespace engine {

namespace {
std::string Shortest(float v) { return NumberText::Shortest(v); }
} // namespace

bool TouchRecorder::Open(const std::string& path, std::string& error) {
    std::string why;
    // `why` stays empty when opening worked but the header write failed, so the message then takes
    // its reason from m_Out.error(), read before Abandon. Parse skips the header because of its
    // '#'.
    if (!m_Out.Open(path, why) || !m_Out.Write("# frame id x y phase\n")) {
        error = "record file '" + path + "': " + (why.empty() ? m_Out.error() : why);
        m_Out.Abandon();
        return false;
    }
    m_Path = path;
    return true;
}

// Finger 0 at (100.5, 40.25), moving in frame 12, gives "12 0 100.5 40.25 Moved".
std::string TouchRecorder::FormatLine(long long frame, const Touch& t) {
    return std::to_string(frame) + " " + std::to_string(t.fingerId) + " " + Shortest(t.position.x) + " " +
           Shortest(t.position.y) + " " + TouchPhaseName(t.phase);
}

void TouchRecorder::Write(long long frame, const std::vector<Touch>& touches) {
    if (!m_Out.isOpen() || m_Out.failed()) return;
    std::string lines;
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Stationary) lines += FormatLine(frame, t) + '\n';
    // Written per frame, unbuffered, so that a run that dies still leaves its touches behind. A
    // failure stops the recording; Close reports it.
    if (!lines.empty()) m_Out.Write(lines);
}

void TouchRecorder::WriteAppEvent(long long frame, TouchScript::AppEvent::Kind kind, bool value) {
    if (!m_Out.isOpen() || m_Out.failed()) return;
    m_Out.Write(TouchScript::FormatLine(frame, kind, value) + '\n');
}

void TouchRecorder::WriteDeviceEvent(const TouchScript::DeviceEvent& event) {
    if (!m_Out.isOpen() || m_Out.failed()) return;
    m_Out.Write(TouchScript::FormatLine(event) + '\n');
}

bool TouchRecorder::Close(std::string& error) {
    if (!m_Out.isOpen()) return true;
    std::string why;
    if (m_Out.Commit(why)) return true;
    error = "record file '" + m_Path + "': " + why + "; nothing was recorded";
    return false;
}

} // namespace engine
