#pragma once
#include "engine/data/PersistentEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Calls onClick when a pointer goes down and up on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    BR_COMPONENT(Button)
    void Fields(FieldVisitor& v) override;

    PersistentEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
