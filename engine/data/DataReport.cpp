/*
 * Counts the problems of one data file and writes the first twenty as lines, to the log or to the
 * caller's list.
 */
#include "engine/data/DataReport.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// A broken file can produce thousands of follow-up errors; the first ones say what is wrong.
constexpr int k_MaxLoggedErrors = 20;
} // namespace

void DataReport::Error(const std::string& jsonPath, const std::string& reason) {
    // Counted before the cut-off, so ok() and errorCount() stay right when lines are dropped.
    ++m_Errors;
    if (m_Errors > k_MaxLoggedErrors) return;
    // Kept lines carry neither file nor referrer.
    if (m_Keep) {
        m_Keep->push_back(jsonPath.empty() ? reason : jsonPath + ": " + reason);
        return;
    }
    std::string where = Where(jsonPath);
    if (m_Errors == k_MaxLoggedErrors)
        Log::Error(where + ": " + reason + " (further errors in this file not shown)");
    else
        Log::Error(where + ": " + reason);
}

std::string DataReport::Where(const std::string& jsonPath) const {
    // Gives for example "scenes/Race.json: objects[3].template: templates/Car.json".
    std::string where = m_Referrer.empty() ? m_File : m_Referrer + ": " + m_File;
    return jsonPath.empty() ? where : where + ": " + jsonPath;
}

std::string DataReport::Member(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string DataReport::Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

} // namespace engine
