// libFuzzer target: arbitrary bytes as a JSON record. Build and run with fuzz/run.
#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
struct Entry {
    std::string Name;
    int Position = -1;
    float Time = -1.0f;
    void Fields(engine::FieldVisitor& v) {
        v.Field("Name", Name);
        v.Field("Position", Position);
        v.Field("Time", Time);
    }
};
struct Record {
    bool EnableMusic = true;
    double Total = 0;
    engine::Vector3 Start;
    engine::Color Tint;
    std::vector<Entry> Entries;
    Entry Best;
    void Fields(engine::FieldVisitor& v) {
        v.Field("EnableMusic", EnableMusic);
        v.Field("Total", Total);
        v.Field("Start", Start);
        v.Field("Tint", Tint);
        v.Field("Entries", Entries);
        v.Field("Best", Best);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    Record r = engine::JsonRecord::Read<Record>(std::string(reinterpret_cast<const char*>(data), size));
    // Whatever was read must write back and read again to the same text.
    std::string text = engine::JsonRecord::Write(r);
    if (engine::JsonRecord::Write(engine::JsonRecord::Read<Record>(text)) != text) __builtin_trap();
    return 0;
}
