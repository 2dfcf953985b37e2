/*
 * Counts the log's errors before a step runs, so that afterwards only those the step added are
 * echoed or printed.
 */
#include "app/ErrorLine.h"

#include "engine/core/Log.h"
#include "engine/core/SafeText.h"

#include <cstdio>

namespace app {

void ErrorLine::Print(const std::string& text) {
    std::fprintf(stderr, "boomrush: %s\n", engine::SafeText::OneLine(text).c_str());
}

bool ErrorLine::Reported(const std::function<bool()>& step, const std::string& prefix, bool everyLine) {
    size_t before = engine::Log::Errors().size();
    engine::Log::SetEcho(false);
    bool ok = step();
    engine::Log::SetEcho(true);
    if (ok) {
        engine::Log::EchoErrors(before);
        return true;
    }
    auto errors = engine::Log::Errors();
    if (errors.size() <= before) Print(prefix + "set-up failed");
    // With 2 errors logged earlier and 3 by this step, n runs from 2 to 4, or stops after 2
    // without everyLine.
    for (size_t n = before; n < errors.size() && (everyLine || n == before); ++n)
        Print(prefix + errors[n]);
    return false;
}

} // namespace app
