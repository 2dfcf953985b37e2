#include "engine/ui/Button.h"

#include "engine/data/FieldVisitor.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsUsable()) return;
    onClick.Invoke();
}

} // namespace engine
