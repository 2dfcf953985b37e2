#pragma once
#include <functional>
#include <string>

namespace app {

/// The program's own messages on standard error: "boomrush: ...", always one line.
class ErrorLine {
  public:
    /// Control characters in `text` (from names on the command line or in files) are escaped.
    static void Print(const std::string& text);
    /// Runs a set-up step with the log's echo held back: when it fails, its first error becomes the
    /// program's one stderr line (after `prefix`), or with `everyLine` each error it logged is a line
    /// (a data file's faults, one per field); when it succeeds, every error it logged is shown.
    static bool Reported(const std::function<bool()>& step, const std::string& prefix = "", bool everyLine = false);
};

} // namespace app
