#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that want pointer events from the UI system.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    /// A pointer went down and up on this object.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace engine
