#include "engine/input/TouchRecorder.h"

#include "engine/core/Log.h"

#include <charconv>

namespace engine {

namespace {
std::string Shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
} // namespace

bool TouchRecorder::Open(const std::string& path, std::string& error) {
    m_Out.open(path, std::ios::out | std::ios::trunc);
    if (!m_Out) {
        error = "record file '" + path + "': cannot be written";
        return false;
    }
    m_Path = path;
    m_Out << "# frame id x y phase\n";
    m_Out.flush();
    return true;
}

std::string TouchRecorder::FormatLine(long long frame, const Touch& t) {
    return std::to_string(frame) + " " + std::to_string(t.fingerId) + " " + Shortest(t.position.x) + " " +
           Shortest(t.position.y) + " " + TouchPhaseName(t.phase);
}

void TouchRecorder::Write(long long frame, const std::vector<Touch>& touches) {
    if (!m_Out.is_open()) return;
    bool wrote = false;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Stationary) continue;
        m_Out << FormatLine(frame, t) << '\n';
        wrote = true;
    }
    // Flushed per frame so that a run that dies still leaves its touches behind.
    if (wrote) m_Out.flush();
    StopIfFailed();
}

void TouchRecorder::WriteAppEvent(long long frame, TouchScript::AppEvent::Kind kind, bool value) {
    if (!m_Out.is_open()) return;
    m_Out << TouchScript::FormatLine(frame, kind, value) << '\n';
    m_Out.flush();
    StopIfFailed();
}

void TouchRecorder::StopIfFailed() {
    if (!m_Out) {
        Log::Error("record file '" + m_Path + "': write failed; recording stopped");
        m_Out.close();
    }
}

void TouchRecorder::Close() {
    if (m_Out.is_open()) m_Out.close();
}

} // namespace engine
