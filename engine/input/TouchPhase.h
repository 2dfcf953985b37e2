#pragma once
#include <optional>
#include <string>

namespace engine {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The phase's name as written in touch scripts and recordings ("Began", "Moved", ...).
const char* TouchPhaseName(TouchPhase phase);
/// Parses a phase name, ignoring case; "cancelled" is accepted as well.
std::optional<TouchPhase> ParseTouchPhase(const std::string& text);

} // namespace engine
