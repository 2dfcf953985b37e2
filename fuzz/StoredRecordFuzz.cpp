// libFuzzer target: arbitrary bytes as a stored record, read member by member as the game reads its
// saved settings. Whatever is read writes back to text that reads whole, to the same text; text
// read without a problem reads the same whole; the problems make one printable log line. Build and
// run with fuzz/run.
#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"
#include "fuzz/RecordEntry.h"
#include "game/Core/Data/AudioSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
using Entry = fuzz_support::RecordEntry;
/// One member of each kind a stored record may hold.
struct Record {
    bool EnableMusic = true;
    int Count = 0;
    double Total = 0;
    std::string Label;
    engine::Vector3 Start;
    engine::Color Tint;
    std::vector<Entry> Entries;
    Entry Best;
    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, EnableMusic);
        BR_FIELD(v, Count);
        BR_FIELD(v, Total);
        BR_FIELD(v, Label);
        BR_FIELD(v, Start);
        BR_FIELD(v, Tint);
        BR_FIELD(v, Entries);
        BR_FIELD(v, Best);
    }
};

template <class T> void Check(const std::string& text) {
    std::vector<std::string> problems;
    T record = engine::JsonRecord::ReadEach<T>(text, problems);
    std::string written = engine::JsonRecord::Write(record);
    std::vector<std::string> again;
    T reread = engine::JsonRecord::ReadEach<T>(written, again);
    if (!again.empty() || engine::JsonRecord::Write(reread) != written) __builtin_trap();
    if (problems.empty() && engine::JsonRecord::Write(engine::JsonRecord::Read<T>(text)) != written) __builtin_trap();
    // As the game reports an unreadable record: the stored text and the problems, on one line.
    std::string line = "preference 'Fuzz' holds '" + text.substr(0, 200) + "' (";
    for (const std::string& p : problems)
        line += p + "; ";
    engine::Log::Error(line + ")");
    for (char c : engine::Log::Lines().back().text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    Check<Record>(text);
    Check<RizevOderer::Core::AudioSettings>(text);
    return 0;
}
