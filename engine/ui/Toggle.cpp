/*
 * Keeps an on/off state and mirrors it in the enabled flag of an optional graphic through
 * RefreshGraphic, which both setters and each late update run.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    BR_PROPERTY(v, m_IsOn);
    BR_FIELD(v, graphic);
    BR_FIELD(v, onValueChanged);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    RefreshGraphic();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) {
        if (g->enabled() != m_IsOn) g->SetEnabled(m_IsOn);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on == m_IsOn) return;
    // State and graphic are already updated when listeners run, so a listener that reads isOn or
    // calls SetIsOn again sees the new value.
    m_IsOn = on;
    RefreshGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_IsOn = on;
    RefreshGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsUsable()) return;
    SetIsOn(!m_IsOn);
}

} // namespace engine
