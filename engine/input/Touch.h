#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"

namespace engine {

/// One finger (or the held left mouse button) as seen in the current frame.
struct Touch {
    /// Small id, the lowest free one when the touch began; stays the same for the touch's life.
    int fingerId = 0;
    /// Pixels, origin at the bottom left of the screen, y up.
    Vector2 position;
    /// Pixels moved since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
