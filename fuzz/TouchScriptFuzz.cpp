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
    std::string text;
    for (const auto& e : script->entries()) {
        engine::Touch t;
        t.fingerId = e.id;
        t.position = e.position;
        t.phase = e.phase;
        text += engine::TouchRecorder::FormatLine(e.frame, t) + "\n";
    }
    std::istringstream again(text);
    auto reread = engine::TouchScript::Parse(again, "again", error);
    if (!reread || reread->entries().size() != script->entries().size()) __builtin_trap();
    for (size_t i = 0; i < script->entries().size(); ++i) {
        const auto& a = script->entries()[i];
        const auto& b = reread->entries()[i];
        if (a.frame != b.frame || a.id != b.id || a.phase != b.phase || a.position.x != b.position.x ||
            a.position.y != b.position.y)
            __builtin_trap();
    }
    return 0;
}
