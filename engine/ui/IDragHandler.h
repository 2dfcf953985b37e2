#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that want pointer events from the UI system.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    /// The pointer that went down on this object moved.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
