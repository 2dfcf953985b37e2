/*
 * Turns a walk over a record's fields into compact JSON text and back. Both directions run the
 * caller's walk, with a writer or a reader as the visitor. The two reading calls share one parse
 * and check, and differ in whether a missing member is an error and in where errors are collected.
 */
#include "engine/prefs/JsonRecord.h"

#include "engine/data/DataReport.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonFile.h"

namespace engine {

namespace {
// Records are flat or nearly so; anything deeper is not one of ours.
constexpr int k_MaxRecordDepth = 64;
} // namespace

std::string JsonRecord::WriteFields(const Walk& fields, const std::string& what) {
    Json out = Json::object();
    FieldWriter writer(out, what);
    fields(writer);
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {
bool ReadInto(const std::string& text, const JsonRecord::Walk& fields, DataReport& report, bool missingIsError) {
    std::optional<Json> json = JsonFile::Parse(text, report, k_MaxRecordDepth);
    if (!json) return false;
    if (!json->is_object()) {
        report.Error("", "expected a JSON object, got " + FieldReader::TypeOf(*json));
        return false;
    }
    FieldReader::Options options;
    options.unknownIsError = false;
    options.missingIsError = missingIsError;
    options.referencesAllowed = false;
    FieldReader reader(*json, "", report, std::move(options));
    fields(reader);
    return report.ok();
}
} // namespace

bool JsonRecord::ReadFields(const std::string& text, const Walk& fields, const std::string& what) {
    DataReport report(what);
    return ReadInto(text, fields, report, false);
}

void JsonRecord::ReadFieldsEach(const std::string& text, const Walk& fields, std::vector<std::string>& problems) {
    DataReport report("record", &problems);
    // The result is not needed: members that fit stay set beside those that failed.
    ReadInto(text, fields, report, true);
}

} // namespace engine
