/*
 * Passes the click event to the field visitor and invokes it on a click while IsUsable().
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldVisitor.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    BR_FIELD(v, onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsUsable()) return;
    onClick.Invoke();
}

} // namespace engine
