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
    /// Typed text (UTF-8); control characters are dropped and the limit is kept.
    void AppendText(const std::string& typed);
    /// Removes the last character (a whole UTF-8 sequence).
    void Backspace();
    /// Enter: ends the edit.
    void Submit();

    void OnPointerDown(PointerEventData& e) override;

  private:
    void Store(const std::string& text, bool notify);
    void RefreshDisplay();

    std::string m_Text;
    bool m_Focused = false;
};

} // namespace engine
