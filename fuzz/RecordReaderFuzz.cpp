// libFuzzer target: arbitrary bytes as a JSON record. Build and run with fuzz/run.
#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"
#include "fuzz/RecordEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
using Entry = fuzz_support::RecordEntry;
struct Record {
    bool EnableMusic = true;
    double Total = 0;
    engine::Vector3 Start;
    engine::Color Tint;
    std::vector<Entry> Entries;
    Entry Best;
    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, EnableMusic);
        BR_FIELD(v, Total);
        BR_FIELD(v, Start);
        BR_FIELD(v, Tint);
        BR_FIELD(v, Entries);
        BR_FIELD(v, Best);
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
