#pragma once
#include <string>
#include <vector>

namespace engine {

/// The engine's error and info log. Lines go to standard error and are kept so tests can read them;
/// each is one line of valid UTF-8 (control characters are escaped).
class Log {
  public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);

    /// Lines kept since the last Clear (at most the last 10,000).
    static const std::vector<Line>& Lines();
    static std::vector<std::string> Errors();
    static void Clear();
    /// Whether lines are echoed to standard error (on by default; tests and quiet runs turn it off).
    static void SetEcho(bool echo);
    static void SetInfoEcho(bool echo);
    /// Writes the error lines from index `from` of Errors() on to standard error, as the echo would
    /// have: for lines held back while the echo was off.
    static void EchoErrors(size_t from);

  private:
    static void Write(Level level, const std::string& text);
};

} // namespace engine
