/*
 * Builds a hidden card with a fixed set of row buttons, then refills and shows it on demand. Build
 * has to run first, because Show does nothing without the root it makes. The buttons are never
 * rebuilt: they hold a shared list of names that Show rewrites, and a press looks up its row there
 * and hands the name to the editor.
 */
#include "game/Editor/LevelList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/LevelEditor.h"

namespace RizevOderer::Editor {

using engine::GameObject;

void LevelList::Build(LevelEditor& editor) {
    engine::Ref<LevelEditor> ed(&editor);
    GameObject* root = GameObject::Create("Level List");
    m_Root = root;
    EditorPanel::ScreenCanvas(*root, 24);
    // Rows run down the first column, then the second: with 12 per column, row 13 lands in column
    // 1 at x 332, y 98.
    const int perColumn = k_Rows / 2;
    const float row = 34.0f, colW = 300.0f, w = 2 * colW + 3 * 16.0f,
                h = 64.0f + static_cast<float>(perColumn) * (row + 4) + 56.0f;
    auto& card = EditorPanel::CentredCard(root->transform(), w, h, engine::Color(0.10f, 0.12f, 0.20f, 0.95f));
    m_Title = EditorPanel::Label(card, "Title", 16, 12, w - 32, 40, 24, "Open a level");
    m_Title->bold = true;
    for (int i = 0; i < k_Rows; ++i) {
        const float x = 16.0f + static_cast<float>(i / perColumn) * (colW + 16.0f);
        const float y = 60.0f + static_cast<float>(i % perColumn) * (row + 4);
        // Copies the pointer, not the names, so a press reads what the latest Show put in the
        // list. Replacing the vector instead of refilling it would leave the buttons on the old
        // one.
        auto names = m_Names;
        engine::Text* label = EditorPanel::Button(
            card, "", x, y, colW, row,
            [ed, names, i] {
                LevelEditor* e = ed.Get();
                if (e && i < static_cast<int>(names->size())) e->OpenLevel((*names)[static_cast<size_t>(i)]);
            },
            "Level " + std::to_string(i + 1));
        label->fontSize = 18;
        m_Rows.emplace_back(label);
    }
    EditorPanel::Button(card, "Cancel", w - 16 - 140, h - 46, 140, 36, [ed] {
        if (LevelEditor* e = ed.Get()) e->HideLevelList();
    });
    root->SetActive(false);
}

void LevelList::Show(const std::vector<LevelStore::Listed>& levels, const std::string& current) {
    GameObject* root = m_Root.Get();
    if (!root) return;
    m_Names->clear();
    for (const auto& l : levels)
        m_Names->push_back(l.name);
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        engine::Text* t = m_Rows[i].Get();
        if (!t) continue;
        // The stored reference is the label; its parent is the button, which has to be switched
        // off as a whole for an unused row.
        GameObject& button = t->transform().parent()->gameObject();
        const bool used = i < levels.size();
        button.SetActive(used);
        if (!used) continue;
        const auto& l = levels[i];
        t->SetText(l.name + (l.own ? "  (yours)" : "") + (l.name == current ? "  - open" : ""));
    }
    if (auto* t = m_Title.Get()) {
        std::string title = "Open a level";
        // With 30 levels and 24 rows the title counts 6 more.
        if (levels.size() > m_Rows.size())
            title += " (" + std::to_string(levels.size() - m_Rows.size()) + " more not shown: --edit NAME opens them)";
        t->SetText(title);
    }
    root->SetActive(true);
}

void LevelList::Hide() {
    if (GameObject* root = m_Root.Get(); root && root->activeSelf()) root->SetActive(false);
}

bool LevelList::shown() const { return m_Root && m_Root->activeSelf(); }

} // namespace RizevOderer::Editor
