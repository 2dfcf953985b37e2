#include "app/ErrorLine.h"

#include "engine/core/SafeText.h"

#include <cstdio>

namespace app {

void ErrorLine::Print(const std::string& text) {
    std::fprintf(stderr, "boomrush: %s\n", engine::SafeText::OneLine(text).c_str());
}

} // namespace app
