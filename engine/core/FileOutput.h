#pragma once
#include <string>
#include <string_view>

namespace engine {

/// A file that is written whole or not at all. The bytes go to a file of this save's own beside it,
/// "<path>.<pid>.<n>.part", made exclusively (the first n free), so two savers of one path never write
/// into each other's file; every write and the close are checked, and the file is renamed into place
/// only when all of them succeeded, so a full disk leaves no half file behind. A target that is not a
/// regular file (/dev/full, /dev/null, a pipe) is written directly, with the same checks.
class FileOutput {
  public:
    FileOutput() = default;
    ~FileOutput() { Abandon(); }
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    /// False with `error` set ("cannot be written: <reason>") when the file cannot be made.
    bool Open(const std::string& path, std::string& error);
    /// False once any write has failed; later writes do nothing.
    bool Write(std::string_view bytes);
    /// Closes and moves the file into place; false with `error` set (and nothing left behind) when
    /// any write, the close or the rename failed.
    bool Commit(std::string& error);
    /// Closes and removes what was written so far.
    void Abandon();

    bool isOpen() const { return m_Fd >= 0; }
    bool failed() const { return !m_Error.empty(); }
    /// The first failure, e.g. "write failed: No space left on device".
    const std::string& error() const { return m_Error; }

    /// Open, Write and Commit in one.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);

    /// Temporary names tried before a save gives up ("File exists"): far more than savers at once.
    static constexpr int k_MaxTempNames = 1000;

  private:
    int m_Fd = -1;
    std::string m_Path;
    /// Empty when the target itself is written (a device).
    std::string m_TempPath;
    std::string m_Error;
};

} // namespace engine
