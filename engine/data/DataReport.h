#pragma once
#include <string>

namespace engine {

/// Collects the problems found in one data file; each goes to the error log as "file: path: reason".
class DataReport {
  public:
    explicit DataReport(std::string file) : m_File(std::move(file)) {}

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
    int m_Errors = 0;
};

} // namespace engine
