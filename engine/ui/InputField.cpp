/*
 * Keeps a UTF-8 string with a cursor and a selection, and mirrors them onto a text component and a
 * placeholder. m_Caret and m_Anchor count code points while the string is cut at byte offsets, so
 * edits convert through Starts. Setting the whole text runs through Store and edits through
 * Replace; both write the text, collapse the selection, refresh the display and notify listeners
 * last. Typing, deleting and cursor moves do nothing unless the field is focused. RefreshDisplay
 * also runs in LateUpdate, which is what makes the cursor blink.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
/// Byte offsets where each code point of a valid UTF-8 text starts, and the text's end.
std::vector<size_t> Starts(const std::string& s) {
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    // The end offset lets index Length() be used as a cut position: "é!" gives {0, 2, 3}.
    out.push_back(s.size());
    return out;
}
/// Length of the well-formed UTF-8 sequence at `i` (no overlong forms, surrogates or values past
/// U+10FFFF), or 0 when the bytes there are malformed.
size_t SequenceAt(const std::string& s, size_t i) {
    auto b = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    unsigned c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, and lead bytes from F5 up would pass
    // U+10FFFF, so both get length 0.
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // Only the second byte has a range that depends on the lead byte: E0 needs A0 or more to reach
    // U+0800, and ED stops at 9F, just below the surrogates.
    unsigned lo = 0x80, hi = 0xBF;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    if (b(1) < lo || b(1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    return len;
}
/// Drops control characters, turns malformed bytes into U+FFFD and keeps at most `room` code points
/// (negative: no limit).
std::string Clean(const std::string& s, long room) {
    std::string out;
    long count = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = SequenceAt(s, i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool control = len == 1 && (c < 0x20 || c == 0x7F);
        if (!control) {
            // Tested only when a character is about to be kept, so dropped control characters use
            // up no room.
            if (room >= 0 && count >= room) break;
            out += len ? s.substr(i, len) : std::string("\xEF\xBF\xBD");
            ++count;
        }
        // A malformed byte advances by one, so a sequence cut off after two of its three bytes
        // yields two U+FFFD.
        i += len ? len : 1;
    }
    return out;
}
} // namespace

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    BR_PROPERTY(v, m_Text);
    BR_FIELD(v, textComponent);
    BR_FIELD(v, placeholder);
    BR_FIELD_IN(v, characterLimit, 0, 4096);
    BR_FIELD(v, onValueChanged);
    BR_FIELD(v, onEndEdit);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    // Ends a running edit first, so onEndEdit is called before the base class is disabled.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.Get()) {
        // This runs every frame, so the text component is written only when its text differs.
        if (t->text() != m_Text) t->SetText(m_Text);
        // The cursor blinks twice a second on the real clock, so it blinks in a paused game too.
        World* w = World::Current();
        t->showCaret = m_Focused && (!w || std::fmod(w->unscaledTime(), 1.0) < 0.5);
        t->caretIndex = m_Caret;
        t->selectionStart = m_Focused ? std::min(m_Caret, m_Anchor) : 0;
        t->selectionEnd = m_Focused ? std::max(m_Caret, m_Anchor) : 0;
    }
    if (Graphic* p = placeholder.Get()) {
        bool show = m_Text.empty() && !m_Focused;
        if (p->enabled() != show) p->SetEnabled(show);
    }
}

void InputField::Store(const std::string& text, bool notify) {
    // A characterLimit of 0 has to become -1 here, because Clean takes 0 as room for nothing.
    std::string clean = Clean(text, characterLimit > 0 ? characterLimit : -1);
    // Compared before the move below, which gives up the contents of `clean`.
    bool changed = clean != m_Text;
    m_Text = std::move(clean);
    m_Caret = m_Anchor = Length();
    RefreshDisplay();
    if (notify && changed) onValueChanged.Invoke(m_Text);
}

int InputField::Length() const { return static_cast<int>(Starts(m_Text).size()) - 1; }

// Needs 0 <= from <= to <= Length(), as both index the offset table unchecked. Replacing [1, 2) of
// "añb" with "xy" uses offsets {0, 1, 3, 4}, gives "axyb" and puts the cursor at 1 + 2 = 3.
void InputField::Replace(int from, int to, const std::string& with) {
    std::vector<size_t> at = Starts(m_Text);
    std::string next =
        m_Text.substr(0, at[static_cast<size_t>(from)]) + with + m_Text.substr(at[static_cast<size_t>(to)]);
    int caret = from + static_cast<int>(Starts(with).size()) - 1;
    bool changed = next != m_Text;
    m_Text = std::move(next);
    m_Caret = m_Anchor = caret;
    RefreshDisplay();
    if (changed) onValueChanged.Invoke(m_Text);
}

void InputField::SetText(const std::string& text) { Store(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Store(text, false); }

void InputField::ActivateInputField() {
    if (m_Focused || !IsUsable()) return;
    // Set before SetFocus, so a nested call to this method returns at once.
    m_Focused = true;
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->SetFocus(this);
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before ClearFocus, so a nested call returns early and onEndEdit is invoked once per
    // edit.
    m_Focused = false;
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->ClearFocus(this);
    RefreshDisplay();
    onEndEdit.Invoke(m_Text);
}

void InputField::InsertText(const std::string& typed) {
    if (!m_Focused) return;
    int from = std::min(m_Caret, m_Anchor), to = std::max(m_Caret, m_Anchor);
    // The selection is about to go, so its length counts as free: limit 10, length 8 and 3
    // selected leave 10 - (8 - 3) = 5. The floor at 0 matters when the text is already over the
    // limit, since Clean reads a negative room as unlimited.
    long room = characterLimit > 0 ? std::max(0L, static_cast<long>(characterLimit) - (Length() - (to - from))) : -1;
    std::string clean = Clean(typed, room);
    // With a selection, an empty result still goes on and deletes the selected text.
    if (clean.empty() && from == to) return;
    Replace(from, to, clean);
}

void InputField::Backspace() {
    if (!m_Focused) return;
    if (m_Caret != m_Anchor)
        Replace(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor), "");
    else if (m_Caret > 0)
        Replace(m_Caret - 1, m_Caret, "");
}

void InputField::DeleteForward() {
    if (!m_Focused) return;
    if (m_Caret != m_Anchor)
        Replace(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor), "");
    else if (m_Caret < Length())
        Replace(m_Caret, m_Caret + 1, "");
}

void InputField::MoveCaret(int delta, bool select) {
    if (!m_Focused) return;
    int to = m_Caret + delta;
    // Without shift an arrow first collapses the selection to the side it points to.
    if (!select && m_Caret != m_Anchor) to = delta < 0 ? std::min(m_Caret, m_Anchor) : std::max(m_Caret, m_Anchor);
    // Collapsing lands on the selection's edge without a further step: cursor 5, anchor 2 and
    // delta -1 give 2, not 1. The clamp keeps the cursor a valid index for Replace and
    // selectedText.
    m_Caret = std::clamp(to, 0, Length());
    if (!select) m_Anchor = m_Caret;
    RefreshDisplay();
}

void InputField::MoveToStart(bool select) {
    if (!m_Focused) return;
    m_Caret = 0;
    if (!select) m_Anchor = m_Caret;
    RefreshDisplay();
}

void InputField::MoveToEnd(bool select) {
    if (!m_Focused) return;
    m_Caret = Length();
    if (!select) m_Anchor = m_Caret;
    RefreshDisplay();
}

void InputField::SelectAll() {
    if (!m_Focused) return;
    // The anchor goes to the start and the cursor to the end, so a following MoveCaret with
    // `select` shrinks or restores the selection at its end.
    m_Anchor = 0;
    m_Caret = Length();
    RefreshDisplay();
}

std::string InputField::selectedText() const {
    std::vector<size_t> at = Starts(m_Text);
    size_t from = at[static_cast<size_t>(std::min(m_Caret, m_Anchor))];
    size_t to = at[static_cast<size_t>(std::max(m_Caret, m_Anchor))];
    return m_Text.substr(from, to - from);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

} // namespace engine
