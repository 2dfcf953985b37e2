/*
 * Shows the primary selected object as editable numbers and passes what is typed or picked back to
 * the editor. Build makes the card once, with callbacks that call the editor's setters; Refresh
 * then pulls the editor's state into the widgets, so the card keeps no values of its own. A
 * refused entry is therefore replaced by the real value at the next Refresh after the field loses
 * focus.
 */
#include "game/Editor/Inspector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/NumberText.h"

namespace RizevOderer::Editor {

using engine::GameObject;
using Property = LevelEditor::Property;

namespace {
// A row of fields just fits: they start at 98, 208 and 318 units, and the last one ends at 422 of
// the card's 440.
constexpr float k_Pad = 14.0f;
constexpr float k_LabelWidth = 84.0f;
constexpr float k_FieldWidth = 104.0f;
constexpr float k_Row = 30.0f;
constexpr Property k_Properties[] = {Property::Position, Property::Rotation, Property::Scale};
constexpr const char* k_PropertyNames[] = {"Position", "Rotation", "Scale"};
constexpr const char* k_AxisNames[] = {"x", "y", "z"};
} // namespace

void Inspector::Build(engine::Transform& canvas, LevelEditor& editor) {
    // The callbacks outlive this call, so they hold a reference they can test instead of a bare
    // pointer to the editor.
    engine::Ref<LevelEditor> ed(&editor);
    auto& card = EditorPanel::Rect(canvas, "Inspector", 0, 0, k_Width, k_Height);
    // Anchors and pivot share the canvas's bottom right corner, so the offset below is simply the
    // gap to its two edges.
    card.SetAnchorMin({1, 0});
    card.SetAnchorMax({1, 0});
    card.SetPivot({1, 0});
    card.SetAnchoredPosition({-k_Pad, k_Pad});
    m_Root = &card.gameObject();
    auto* bg = card.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("RoundedButton");
    bg->imageType = engine::ImageType::Sliced;
    bg->pixelsPerUnitMultiplier = 2.0f;
    bg->color = engine::Color(0.10f, 0.12f, 0.20f, 0.88f);
    m_Title = EditorPanel::Label(card, "Title", k_Pad, 8, 250, 28, 19, "");
    m_Title->bold = true;
    m_Value = EditorPanel::Label(card, "Value", k_Width - k_Pad - 160, 8, 160, 28, 17, "");
    m_Value->alignment = engine::TextAnchor::MiddleRight;
    float y = 42;
    // The rows start at 42, 78 and 114, which leaves y at 150 for the colours under them.
    for (size_t p = 0; p < 3; ++p, y += k_Row + 6) {
        EditorPanel::Label(card, k_PropertyNames[p], k_Pad, y, k_LabelWidth, k_Row, 17, k_PropertyNames[p]);
        for (int a = 0; a < 3; ++a) {
            const Property property = k_Properties[p];
            m_Fields[p][static_cast<size_t>(a)] =
                EditorPanel::Field(card, std::string(k_PropertyNames[p]) + " " + k_AxisNames[a],
                                   k_Pad + k_LabelWidth + static_cast<float>(a) * (k_FieldWidth + 6), y, k_FieldWidth,
                                   k_Row, [ed, property, a](const std::string& text) {
                                       if (LevelEditor* e = ed.Get()) e->SetSelectedText(property, a, text);
                                   });
        }
    }
    EditorPanel::Label(card, "Colour", k_Pad, y + 2, k_LabelWidth, k_Row, 17, "Colour");
    const auto& colours = LevelEditor::Colours();
    for (size_t i = 0; i < colours.size(); ++i) {
        engine::Color c = colours[i];
        engine::Text* label = EditorPanel::Button(
            card, "", k_Pad + k_LabelWidth + static_cast<float>(i) * 32.0f, y + 2, 28, 28,
            [ed, c] {
                if (LevelEditor* e = ed.Get()) e->SetSelectedColour(c);
            },
            "Colour " + std::to_string(i + 1));
        // Button hands back its label; the image to tint sits on the label's parent, the button
        // itself.
        auto* swatch = label->transform().parent()->gameObject().GetComponent<engine::Image>();
        swatch->color = c;
        m_Swatches.emplace_back(swatch);
    }
    card.gameObject().SetActive(false);
}

void Inspector::Refresh(const LevelEditor& editor) {
    GameObject* root = m_Root.Get();
    if (!root) return;
    const int primary = editor.selected();
    // The index is checked against the entries as well, since the lookup below relies on it.
    const bool shown = primary >= 0 && primary < static_cast<int>(editor.state().Entries.size());
    if (root->activeSelf() != shown) root->SetActive(shown);
    if (!shown) return;
    const auto& entry = editor.state().Entries[static_cast<size_t>(primary)];
    // With several objects selected the title names the group and also the one object whose
    // numbers are shown. Numbers count from 1, so entry 0 reads as #1.
    if (auto* t = m_Title.Get())
        t->SetText(editor.selection().size() > 1
                       ? editor.SelectionName() + " (the fields show " + LevelEditor::ObjectName(entry) + " #" +
                             std::to_string(primary + 1) + ")"
                       : LevelEditor::ObjectName(entry) + " #" + std::to_string(primary + 1));
    if (auto* t = m_Value.Get()) t->SetText(editor.TemplateValue());
    // Where it stands, snapped as shown; its turn and scale as the entry has them.
    const engine::Vector3 values[] = {LevelEditor::Snapped(editor.state(), entry), entry.EulerAngles, entry.Scale};
    for (size_t p = 0; p < 3; ++p) {
        const float axes[] = {values[p].x, values[p].y, values[p].z};
        for (size_t a = 0; a < 3; ++a) {
            engine::InputField* field = m_Fields[p][a].Get();
            // A field being typed in is left alone, or each refresh would overwrite the half-typed
            // number.
            if (!field || field->isFocused()) continue;
            std::string text = NumberText::Of(axes[a]);
            // Set without notifying, so that a refresh is not taken for an edit by the designer.
            if (field->text() != text) field->SetTextWithoutNotify(text);
        }
    }
}

// A hidden card takes no presses. Corners 0 and 2 serve as the lowest and highest x and y, which
// holds while the card is not turned.
bool Inspector::Contains(engine::Vector2 screen) const {
    const GameObject* root = m_Root.Get();
    if (!root || !root->activeInHierarchy()) return false;
    auto* rect = dynamic_cast<const engine::RectTransform*>(&root->transform());
    if (!rect) return false;
    auto c = rect->worldCorners();
    return screen.x >= c[0].x && screen.x <= c[2].x && screen.y >= c[0].y && screen.y <= c[2].y;
}

} // namespace RizevOderer::Editor
