#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

/// One pointer (finger or mouse) as the UI event handlers see it. Positions are screen pixels, origin
/// bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    /// Pixels moved since the previous event of this pointer.
    Vector2 delta;
    /// The object that received the press (its pointer-down handler), if any.
    Ref<GameObject> pointerPress;
    /// The top-most raycast target under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
    /// Whether the pointer has moved since it went down.
    bool dragging = false;
};

} // namespace engine
