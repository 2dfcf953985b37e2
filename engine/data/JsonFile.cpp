/*
 * Loads JSON text from disk or memory, checking size and nesting before the parser runs. Read
 * makes sure the path is a regular file within the limit, then passes its bytes to Parse. The
 * failures checked for add a report line with an empty JSON path and return nullopt.
 */
#include "engine/data/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

// Counts open brackets outside strings, so {"a":[1,"["]} gives 2. Unbalanced text is not rejected
// here; the parser does that.
int JsonFile::NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

std::optional<Json> JsonFile::Parse(const std::string& text, DataReport& report, int maxDepth) {
    if (text.size() > k_MaxBytes) {
        report.Error("", "text of " + std::to_string(text.size()) + " bytes is over the 16 MiB limit");
        return std::nullopt;
    }
    // Checked before parsing so that a hostile file cannot exhaust the stack of the parser or of
    // the recursive walks that follow.
    if (NestingDepth(text) > maxDepth) {
        report.Error("", "JSON nested deeper than " + std::to_string(maxDepth) + " levels");
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        report.Error("", std::string("invalid JSON: ") + e.what());
        return std::nullopt;
    }
}

std::optional<Json> JsonFile::Read(const std::string& fullPath, DataReport& report) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(fullPath, ec);
    if (!std::filesystem::is_regular_file(status)) {
        // With access denied, exists() is false and ec tells the cause; a path that runs through a
        // plain file counts as missing.
        if (std::filesystem::is_directory(status))
            report.Error("", "a folder, not a file");
        else if (std::filesystem::exists(status))
            report.Error("", "not a regular file");
        else if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            report.Error("", "cannot read the file: " + ec.message());
        else
            report.Error("", "no such file");
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(fullPath, ec);
    if (ec) {
        report.Error("", "cannot read the file: " + ec.message());
        return std::nullopt;
    }
    // Checked before opening, so an oversized file is never loaded; Parse applies the limit again
    // to the bytes actually read.
    if (size > k_MaxBytes) {
        report.Error("", "file of " + std::to_string(size) + " bytes is over the 16 MiB limit");
        return std::nullopt;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        report.Error("", "cannot open the file");
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file leaves an empty string, which Parse reports as invalid JSON.
    ss << in.rdbuf();
    return Parse(ss.str(), report);
}

} // namespace engine
