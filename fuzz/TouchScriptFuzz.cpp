// libFuzzer target: arbitrary bytes as a touches file. Build and run with fuzz/run.
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto script = engine::TouchScript::Parse(in, "fuzz", error);
    // A refusal is one line; a script that reads writes back, in the recorder's format, to the same touches.
    if (!script) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    // Merged by frame: the notifications of a frame, then its other devices, then its touches.
    std::string text;
    const auto& touches = script->entries();
    const auto& events = script->appEvents();
    const auto& devices = script->deviceEvents();
    // One cursor per list: t for touches, n for notifications, d for devices. Each pass writes one
    // line and advances one cursor, so the loop ends when all three lists are used up.
    size_t t = 0, n = 0, d = 0;
    while (t < touches.size() || n < events.size() || d < devices.size()) {
        // Here -1 means that no touch is left to set the frame. With a touch, a device event and a
        // notification all at frame 5, next is 5 and three passes write the notification, the
        // device event and the touch, in that order.
        long long next = t < touches.size() ? touches[t].frame : -1;
        if (d < devices.size() && (next < 0 || devices[d].frame <= next)) next = devices[d].frame;
        // The <= lets a notification win a tie. With no touches or devices left, next is still -1
        // and the remaining notifications drain through here.
        if (n < events.size() && (next < 0 || events[n].frame <= next)) {
            text += engine::TouchScript::FormatLine(events[n].frame, events[n].kind, events[n].value) + "\n";
            ++n;
            continue;
        }
        if (d < devices.size() && devices[d].frame == next) {
            text += engine::TouchScript::FormatLine(devices[d++]) + "\n";
            continue;
        }
        // A touch must remain here: without one, next came from a device event or stayed -1, and a
        // branch above has already continued.
        const auto& e = touches[t++];
        engine::Touch touch;
        touch.fingerId = e.id;
        touch.position = e.position;
        touch.phase = e.phase;
        text += engine::TouchRecorder::FormatLine(e.frame, touch) + "\n";
    }
    std::istringstream again(text);
    auto reread = engine::TouchScript::Parse(again, "again", error);
    // The sizes are compared before the loop because it indexes both lists with the same i.
    if (!reread || reread->entries().size() != touches.size()) __builtin_trap();
    for (size_t i = 0; i < touches.size(); ++i) {
        const auto& a = touches[i];
        const auto& b = reread->entries()[i];
        // Positions are compared exactly, so the written text must carry enough digits to read
        // back as the same value.
        if (a.frame != b.frame || a.id != b.id || a.phase != b.phase || a.position.x != b.position.x ||
            a.position.y != b.position.y)
            __builtin_trap();
    }
    if (reread->appEvents().size() != events.size()) __builtin_trap();
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& a = events[i];
        const auto& b = reread->appEvents()[i];
        if (a.frame != b.frame || a.kind != b.kind || a.value != b.value) __builtin_trap();
    }
    if (reread->deviceEvents().size() != devices.size()) __builtin_trap();
    for (size_t i = 0; i < devices.size(); ++i) {
        const auto& a = devices[i];
        const auto& b = reread->deviceEvents()[i];
        if (a.frame != b.frame || a.kind != b.kind || a.action != b.action || a.key != b.key || a.button != b.button ||
            a.steps != b.steps || a.position.x != b.position.x || a.position.y != b.position.y)
            __builtin_trap();
    }
    return 0;
}
