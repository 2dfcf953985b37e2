/*
 * Turns a float or double into its shortest round-trip text. Shortest uses std::to_chars where the
 * library offers it and ByPrintf otherwise. ByPrintf gets digits and exponent from ShortestDigits,
 * builds the fixed and the scientific form from them and returns the shorter.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The unused second parameter picks the parser by type: a float's text must be read as a float, or
// 0.1f would need more digits to match.
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }

/// Digits (no dot) and decimal exponent of the shortest "%.*e" text that reads back as `value`.
template <class T> void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 and 17 significant digits are enough to identify every float and double, so the last pass
    // needs no read-back.
    constexpr int k_MaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[48];
    for (int precision = 0; precision < k_MaxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(value));
        if (precision + 1 == k_MaxDigits || ReadBack(buf, value) == value) break;
    }
    // buf is "d.ddde±xx" or "de±xx".
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

template <class T> std::string ByPrintf(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    std::string digits;
    int exp = 0;
    ShortestDigits(std::fabs(value), digits, exp);
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    scientific += e;

    std::string fixed;
    // 1e5 has one digit and exponent 5: six characters against five for "1e+05", so scientific
    // wins; 10000 ties at five and stays fixed.
    if (exp >= n - 1) {
        // A whole number: to_chars picks the form by the shortest digits padded with zeros, but then
        // writes the number's exact digits (123456790.0f is "123456792").
        if (static_cast<size_t>(exp + 1) > scientific.size()) return sign + scientific;
        // The largest double has 309 digits before the point.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exp >= 0)
        fixed = digits.substr(0, static_cast<size_t>(exp + 1)) + "." + digits.substr(static_cast<size_t>(exp + 1));
    else
        fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    // 0.001 ties with "1e-03" and stays fixed; 0.0001 is one character longer than "1e-04" and
    // turns scientific.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
template <class T> std::string ByToChars(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
}
#define BOOMRUSH_FLOAT_TEXT ByToChars
#else
#define BOOMRUSH_FLOAT_TEXT ByPrintf
#endif

} // namespace

std::string NumberText::Shortest(float value) { return BOOMRUSH_FLOAT_TEXT(value); }
std::string NumberText::Shortest(double value) { return BOOMRUSH_FLOAT_TEXT(value); }
std::string NumberText::ShortestByPrintf(float value) { return ByPrintf(value); }
std::string NumberText::ShortestByPrintf(double value) { return ByPrintf(value); }

} // namespace engine
