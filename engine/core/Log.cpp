/*
 * Keeps the log in one process-wide state and echoes lines to standard error as they arrive. Info,
 * Warning and Error all pass through Write, which trims the store, escapes the text, keeps it and
 * then echoes it if the switches allow; Errors and EchoErrors read the kept lines back.
 */
#include "engine/core/Log.h"

#include "engine/core/SafeText.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<Log::Line> lines;
    bool echo = true;
    bool infoEcho = false;
};
LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState s_State;
    return s_State;
}
constexpr size_t k_MaxLines = 10000;
} // namespace

void Log::Write(Level level, const std::string& text) {
    LogState& s = State();
    // Drops the oldest 1,000 lines in one go at 10,000, so the costly shift of the rest happens
    // once per 1,000 writes.
    if (s.lines.size() >= k_MaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + k_MaxLines / 10);
    // Every line is escaped here, once, whatever it quotes (stored values, file names, file text):
    // a stored newline or ESC must not split the line or reach the terminal.
    s.lines.push_back({level, SafeText::OneLine(text)});
    if (s.echo && (level != Level::Info || s.infoEcho)) {
        const char* tag = level == Level::Error ? "error" : (level == Level::Warning ? "warning" : "info");
        std::fprintf(stderr, "[%s] %s\n", tag, s.lines.back().text.c_str());
    }
}

void Log::Info(const std::string& text) { Write(Level::Info, text); }
void Log::Warning(const std::string& text) { Write(Level::Warning, text); }
void Log::Error(const std::string& text) { Write(Level::Error, text); }
const std::vector<Log::Line>& Log::Lines() { return State().lines; }
std::vector<std::string> Log::Errors() {
    std::vector<std::string> out;
    for (const Line& l : State().lines)
        if (l.level == Level::Error) out.push_back(l.text);
    return out;
}
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetInfoEcho(bool echo) { State().infoEcho = echo; }
// Ignores both echo switches; a `from` past the last error writes nothing.
void Log::EchoErrors(size_t from) {
    std::vector<std::string> errors = Errors();
    for (size_t i = from; i < errors.size(); ++i)
        std::fprintf(stderr, "[error] %s\n", errors[i].c_str());
}

} // namespace engine
