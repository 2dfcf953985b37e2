/*
 * Walks the text one UTF-8 sequence at a time and builds a printable copy. SequenceAt measures the
 * sequence at a position, and Clean copies it, swaps a bad byte for a replacement or writes an
 * escape; the two public functions differ only in the oneLine flag.
 */
#include "engine/core/SafeText.h"

#include <cstdint>

namespace engine {

namespace {
constexpr const char* k_Replacement = "\xEF\xBF\xBD";

/// Length of the well-formed UTF-8 sequence at `i`, or 0 when the byte there starts none
/// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
size_t SequenceAt(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
    uint8_t c = b(0);
    if (c < 0x80) return 1;
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // Must come before the loop below, which reads up to n - 1 bytes past i.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    // The lead byte alone cannot rule these out: E0 80 would be overlong, while ED A0 begins a
    // surrogate.
    if (c == 0xE0 && b(1) < 0xA0) return 0;
    if (c == 0xED && b(1) > 0x9F) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c == 0xF4 && b(1) > 0x8F) return 0;
    return n;
}

std::string Clean(std::string_view s, bool oneLine) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceAt(s, i);
        if (n == 0) {
            out += k_Replacement;
            // One byte only, so E2 followed by 'A' yields U+FFFD and keeps the 'A'.
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (oneLine && n == 1 && (c < 0x20 || c == 0x7F)) {
            static const char k_Hex[] = "0123456789abcdef";
            if (c == '\n')
                out += "\\n";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\r')
                out += "\\r";
            else
                out += std::string("\\x") + k_Hex[c >> 4] + k_Hex[c & 15];
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}
} // namespace

std::string SafeText::Utf8(std::string_view text) { return Clean(text, false); }
std::string SafeText::OneLine(std::string_view text) { return Clean(text, true); }

} // namespace engine
