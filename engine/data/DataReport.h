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
    /// Counts a problem whose line is already on the log: an asset this file names was refused, and
    /// that asset's own lines begin with this file and the path that named it.
    void Failed() { ++m_Errors; }
    bool ok() const { return m_Errors == 0; }
    int errorCount() const { return m_Errors; }
    const std::string& file() const { return m_File; }

    /// Who asked for this file ("scenes/Race.json: objects[3].template"), written before each line so
    /// that a missing or broken asset names its referrer. Empty for a file loaded on its own.
    void SetReferrer(std::string referrer) { m_Referrer = std::move(referrer); }
    const std::string& referrer() const { return m_Referrer; }
    /// The start of a line about `jsonPath` in this file: referrer, file and path.
    std::string Where(const std::string& jsonPath) const;

    /// Joins a member name or index onto a JSON path.
    static std::string Member(const std::string& path, const std::string& key);
    static std::string Index(const std::string& path, size_t i);

  private:
    std::string m_File;
    std::string m_Referrer;
    std::vector<std::string>* m_Keep = nullptr;
    int m_Errors = 0;
};

} // namespace engine
