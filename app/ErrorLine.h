#pragma once
#include <string>

namespace app {

/// The program's own messages on standard error: "boomrush: ...", always one line.
class ErrorLine {
  public:
    /// Control characters in `text` (from names on the command line or in files) are escaped.
    static void Print(const std::string& text);
};

} // namespace app
