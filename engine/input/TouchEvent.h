#pragma once
#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine {

/// Who produced a touch: an SDL finger (device and finger id), the left mouse button, or a script
/// or bot (its own id).
struct TouchSource {
    enum class Origin { Finger, Mouse, Script };
    Origin origin = Origin::Script;
    std::int64_t device = 0;
    std::int64_t id = 0;
    bool operator==(const TouchSource&) const = default;
};

/// One raw change of a touch, before it is folded into a frame's touch list.
struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel };
    TouchSource source;
    Kind kind = Kind::Down;
    /// Pixels, origin bottom left.
    Vector2 position;
    /// The finger id wanted for a new touch (scripts and replays); -1 takes the lowest free id.
    int preferredId = -1;
};

} // namespace engine
