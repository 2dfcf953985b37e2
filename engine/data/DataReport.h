#pragma once
#include <string>
#include <vector>

namespace engine {

/// Collects the problems found in one data file; each goes to the error log as "file: path: reason".
class DataReport {
  public:
    explicit DataReport(std::string file) : m_File(std::move(file)) {}
    /// Keeps each problem as "path: reason" in `keep` instead of logging it, for callers that report
    /// once in their own words.
    DataReport(std::string file, std::vector<std::string>* keep) : m_File(std::move(file)), m_Keep(keep) {}

    /// Logs one problem at a JSON path ("objects[2].components[0].m_Speed"); an empty path means the file.
    void Error(const std::string& jsonPath, const std::string& reason);
    bool ok() const { return m_Errors == 0; }
    int errorCount() const { return m_Errors; }
    const std::string& file() const { return m_File; }

    /// Joins a member name or index onto a JSON path.
    static std::string Member(const std::string& path, const std::string& key);
    static std::string Index(const std::string& path, size_t i);

  private:
    std::string m_File;
    std::vector<std::string>* m_Keep = nullptr;
    int m_Errors = 0;
};

} // namespace engine
