/*
 * Fills a button with one level's number, lock state and click callback; each SetData call
 * replaces what the one before it set.
 */
#include "game/Shared/LevelSelectButton.h"

#include "engine/data/FieldVisitor.h"

#include <string>

namespace RizevOderer::Runner {

void LevelSelectButton::Fields(engine::FieldVisitor& v) {
    RizevOdererButton::Fields(v);
    BR_FIELD(v, m_Text);
}

void LevelSelectButton::SetData(int index, bool unlocked, IndexAction onClick) {
    m_Index = index;
    // Levels are numbered from 1 on screen.
    if (m_Text) m_Text->SetText(std::to_string(static_cast<long long>(index) + 1));
    m_OnClick = std::move(onClick);
    m_IsUnlocked = unlocked;
    if (m_Button) m_Button->SetInteractable(unlocked);
}

void LevelSelectButton::OnClick() {
    // This override does not call the base version, so handlers added through AddListener do not
    // run here.
    if (m_OnClick) m_OnClick(m_Index);
    PlayButtonSound();
}

} // namespace RizevOderer::Runner
