/*
 * Tints a graphic by widget state. Pointer handlers and the interactable flag change the state,
 * and RefreshTint turns it into one of three colours. OnEnable and LateUpdate rerun it, so colours
 * or flags written straight to the fields show by the next LateUpdate.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Fields(FieldVisitor& v) {
    BR_PROPERTY(v, m_Interactable);
    BR_FIELD(v, targetGraphic);
    BR_FIELD(v, normalColor);
    BR_FIELD(v, pressedColor);
    BR_FIELD(v, disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Drops the press so the widget does not come back held down; OnEnable tints it again.
void Selectable::OnDisable() {
    m_Pressed = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Selectable::SetInteractable(bool v) {
    m_Interactable = v;
    if (!v) m_Pressed = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!m_Interactable)
        g->SetTint(disabledColor);
    else if (pressed())
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsUsable()) return;
    // Both flags go up before the tint, since pressed() needs both.
    m_Pressed = true;
    m_PointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_Pressed = false;
    RefreshTint();
}

} // namespace engine
