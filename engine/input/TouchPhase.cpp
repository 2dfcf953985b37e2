/*
 * Converts touch phases to and from the words used in touch scripts; the names written here parse
 * back to the same phase.
 */
#include "engine/input/TouchPhase.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    // Reached only by a value outside the enum; it gives such a value a defined result.
    return "Canceled";
}

std::optional<TouchPhase> ParseTouchPhase(const std::string& text) {
    std::string lower = text;
    // The unsigned char parameter matters, because std::tolower is undefined for negative
    // character values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "began") return TouchPhase::Began;
    if (lower == "moved") return TouchPhase::Moved;
    if (lower == "stationary") return TouchPhase::Stationary;
    if (lower == "ended") return TouchPhase::Ended;
    if (lower == "canceled" || lower == "cancelled") return TouchPhase::Canceled;
    return std::nullopt;
}

} // namespace engine
