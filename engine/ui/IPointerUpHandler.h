#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that want pointer events from the UI system.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that went down on this object went up, wherever it is now.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace engine
