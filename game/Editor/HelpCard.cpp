/*
 * Builds a card on a canvas of its own that lists the editor's shortcuts in two columns, and
 * switches it on and off. Build takes its rows from Shortcuts, sizes the card to their number and
 * leaves it hidden; after that the object behind m_Root is the one record of whether the card
 * shows.
 */
#include "game/Editor/HelpCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/EditorPanel.h"

namespace RizevOderer::Editor {

using engine::GameObject;

// Made on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const std::vector<std::pair<std::string, std::string>>& HelpCard::Shortcuts() {
    static const std::vector<std::pair<std::string, std::string>> shortcuts = {
        {"Palette entry, then click on the track", "place it there (again and again; Escape stops)"},
        {"Drag a palette entry onto the track", "place it where you let go"},
        {"Click / Shift+click an object", "select it / add it or take it out"},
        {"Drag on the empty track", "select what is in the box (Shift adds)"},
        {"Drag a selected object", "move the selection"},
        {"Ctrl+A", "select everything"},
        {"Escape", "stop placing, else deselect"},
        {"R / Shift+R", "turn 15 / 90 degrees"},
        {"C", "next colour"},
        {"Ctrl+C / Ctrl+V", "copy / paste where the camera looks"},
        {"Ctrl+D", "duplicate beside the selection"},
        {"Delete or Backspace", "delete the selection"},
        {"Ctrl+Z / Ctrl+Y or Ctrl+Shift+Z", "undo / redo"},
        {"Ctrl+S", "save"},
        {"Wheel or + / -", "zoom"},
        {"Arrows, W / S, right drag", "pan along the track"},
        {"Page Up / Page Down, Shift+right drag", "tilt"},
        {"Click the overview strip", "look at that part of the track"},
        {"F1", "this card"},
    };
    return shortcuts;
}

void HelpCard::Build() {
    GameObject* root = GameObject::Create("Help Card");
    m_Root = root;
    EditorPanel::ScreenCanvas(*root, 25);
    const auto& lines = Shortcuts();
    // Title space, a row per shortcut and room for the button: 19 shortcuts give 70 + 19 * 27 + 54
    // = 637 units. The layout is 720 high, so at most 22 rows fit.
    const float row = 27.0f, w = 860.0f, h = 70.0f + static_cast<float>(lines.size()) * row + 54.0f;
    auto& card = EditorPanel::CentredCard(root->transform(), w, h, engine::Color(0.10f, 0.12f, 0.20f, 0.95f));
    EditorPanel::Label(card, "Title", 24, 14, w - 48, 40, 28, "Shortcuts")->bold = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float y = 62.0f + static_cast<float>(i) * row;
        EditorPanel::Label(card, "Keys " + std::to_string(i + 1), 24, y, 350, row, 17, lines[i].first)->bold = true;
        EditorPanel::Label(card, "Does " + std::to_string(i + 1), 384, y, w - 408, row, 17, lines[i].second);
    }
    // The button holds a reference of its own and looks it up at each press, so a root that is
    // already gone is passed over.
    EditorPanel::Button(card, "Close", w - 24 - 140, h - 48, 140, 36, [ref = m_Root] {
        if (GameObject* go = ref.Get()) go->SetActive(false);
    });
    root->SetActive(false);
}

// Does nothing before Build or when the card is already in the wanted state.
void HelpCard::Show(bool shown) {
    if (GameObject* root = m_Root.Get(); root && root->activeSelf() != shown) root->SetActive(shown);
}

bool HelpCard::shown() const { return m_Root && m_Root->activeSelf(); }

} // namespace RizevOderer::Editor
