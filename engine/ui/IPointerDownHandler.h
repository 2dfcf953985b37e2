#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that want pointer events from the UI system.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    /// A pointer went down on this object (or a child without its own handler).
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace engine
