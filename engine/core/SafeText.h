#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Text from outside (stored values, file names, command lines) made safe to show.
class SafeText {
  public:
    /// Valid UTF-8: each byte that does not start a well-formed sequence becomes U+FFFD.
    static std::string Utf8(std::string_view text);
    /// Valid UTF-8 on one line: control characters are written as escapes (\n, \t, \r, \x1b...).
    static std::string OneLine(std::string_view text);
};

} // namespace engine
