#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Drops control characters and cuts at `limit` code points (0 = none), never inside a sequence.
std::string Clean(const std::string& s, int limit) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (i + len > s.size()) break;
        bool control = c < 0x20 || c == 0x7F;
        bool valid = len == 1 ? c < 0x80 : true;
        for (size_t k = 1; k < len && valid; ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!control && valid) {
            if (limit > 0 && count >= static_cast<size_t>(limit)) break;
            out.append(s, i, len);
            ++count;
        }
        i += valid ? len : 1;
    }
    return out;
}
} // namespace

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    BR_PROPERTY(v, m_Text);
    BR_FIELD(v, textComponent);
    BR_FIELD(v, placeholder);
    BR_FIELD(v, characterLimit);
    BR_FIELD(v, onValueChanged);
    BR_FIELD(v, onEndEdit);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.Get()) {
        if (t->text() != m_Text) t->SetText(m_Text);
        // The cursor blinks twice a second on the real clock, so it blinks in a paused game too.
        World* w = World::Current();
        t->showCaret = m_Focused && (!w || std::fmod(w->unscaledTime(), 1.0) < 0.5);
    }
    if (Graphic* p = placeholder.Get()) {
        bool show = m_Text.empty() && !m_Focused;
        if (p->enabled() != show) p->SetEnabled(show);
    }
}

void InputField::Store(const std::string& text, bool notify) {
    std::string clean = Clean(text, characterLimit);
    bool changed = clean != m_Text;
    m_Text = std::move(clean);
    RefreshDisplay();
    if (notify && changed) onValueChanged.Invoke(m_Text);
}

void InputField::SetText(const std::string& text) { Store(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Store(text, false); }

void InputField::ActivateInputField() {
    if (m_Focused || !IsUsable()) return;
    m_Focused = true;
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->SetFocus(this);
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    m_Focused = false;
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->ClearFocus(this);
    RefreshDisplay();
    onEndEdit.Invoke(m_Text);
}

void InputField::AppendText(const std::string& typed) {
    if (!m_Focused) return;
    if (characterLimit > 0 && CodePoints(m_Text) >= static_cast<size_t>(characterLimit)) return;
    Store(m_Text + typed, true);
}

void InputField::Backspace() {
    if (!m_Focused || m_Text.empty()) return;
    size_t i = m_Text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(m_Text[i]) & 0xC0) == 0x80)
        --i;
    Store(m_Text.substr(0, i), true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

} // namespace engine
