#pragma once
#include "engine/data/DataReport.h"
#include "engine/data/Json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

/// Reads and parses JSON text with the limits every loader shares: a size cap and a nesting cap.
class JsonFile {
  public:
    static constexpr size_t k_MaxBytes = 16u * 1024u * 1024u;
    static constexpr int k_MaxDepth = 200;

    /// Reads a file; problems go to `report` (file too large, unreadable, invalid JSON).
    static std::optional<Json> Read(const std::string& fullPath, DataReport& report);
    static std::optional<Json> Parse(const std::string& text, DataReport& report, int maxDepth = k_MaxDepth);
    /// The deepest nesting of arrays and objects in the text (strings are skipped).
    static int NestingDepth(const std::string& text);
};

} // namespace engine
