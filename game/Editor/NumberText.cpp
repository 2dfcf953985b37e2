/*
 * Writes floats as short decimal text and reads typed text back, giving nothing unless the whole
 * text is one finite number.
 */
#include "game/Editor/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace RizevOderer::Editor {

std::string NumberText::Of(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "not a number" : (value > 0 ? "endless" : "-endless");
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
    std::string s = buf;
    // The format always prints a point, so the stripping stops there at the latest: "10.000"
    // becomes "10." and then "10".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative such as -0.0004 prints as "-0.000" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::optional<float> NumberText::Parse(std::string_view text) {
    std::string s(text);
    const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    s = s.substr(first, last - first + 1);
    // A designer's decimal comma reads as a point.
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace RizevOderer::Editor
