#pragma once
#include "engine/data/PersistentEvent.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Text;

/// A one-line text entry. A press focuses it and starts the platform's text input; typed text goes to
/// the focused field; Enter, or focus moving elsewhere, ends the edit and calls onEndEdit.
class InputField : public Selectable {
  public:
    BR_COMPONENT(InputField)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Shows the text.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Most characters (code points) kept; 0 for no limit.
    int characterLimit = 0;
    /// Called with the text (string) after each change by typing or SetText.
    PersistentEvent onValueChanged;
    /// Called with the text (string) when an edit ends: on Enter and when the field loses focus.
    PersistentEvent onEndEdit;

    const std::string& text() const { return m_Text; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return m_Focused; }

    void ActivateInputField();
    /// Ends the edit (onEndEdit) when it was focused.
    void DeactivateInputField();
    /// Typed or pasted text (UTF-8) in place of the selection, at the cursor; control characters are
    /// dropped, malformed bytes become U+FFFD, and only as much as the limit leaves room for is kept.
    void InsertText(const std::string& typed);
    /// Removes the selection, or the character before the cursor (a whole code point).
    void Backspace();
    /// Removes the selection, or the character after the cursor.
    void DeleteForward();
    /// Moves the cursor by `delta` characters; with `select` the selection grows from where it was.
    void MoveCaret(int delta, bool select);
    void MoveToStart(bool select);
    void MoveToEnd(bool select);
    void SelectAll();
    /// The selected text (empty when nothing is selected).
    std::string selectedText() const;
    /// Enter: ends the edit.
    void Submit();

    /// The cursor and the selection's other end, in code points from the start; equal when nothing is
    /// selected.
    int caretPosition() const { return m_Caret; }
    int selectionAnchor() const { return m_Anchor; }

    void OnPointerDown(PointerEventData& e) override;

  private:
    void Store(const std::string& text, bool notify);
    void RefreshDisplay();
    /// Replaces the code points [from, to) with `with` (already clean) and puts the cursor after it.
    void Replace(int from, int to, const std::string& with);
    int Length() const;

    std::string m_Text;
    bool m_Focused = false;
    int m_Caret = 0;
    int m_Anchor = 0;
};

} // namespace engine
