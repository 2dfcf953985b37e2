#pragma once
#include <string>

namespace engine {

/// The shortest decimal text that reads back as the same number, written as std::to_chars writes it
/// without a format (fixed or scientific, whichever is shorter; fixed on a tie; "1e+20", "-0",
/// "inf", "nan"). Emscripten's libc++ 13 has no floating-point to_chars: there the text is found
/// through printf's digits instead, with the same result.
class NumberText {
  public:
    static std::string Shortest(float value);
    static std::string Shortest(double value);

    /// The printf-based way, on every platform, so it can be checked against to_chars.
    static std::string ShortestByPrintf(float value);
    static std::string ShortestByPrintf(double value);
};

} // namespace engine
