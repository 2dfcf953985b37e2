/*
 * Fills a shop button from an item and, on a click, passes the stored index to the callback that
 * SetData was given.
 */
#include "game/Shared/ShopItemButton.h"

#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Runner {

void ShopItemButton::Fields(engine::FieldVisitor& v) {
    RizevOdererButton::Fields(v);
    BR_FIELD(v, m_NameText);
    BR_FIELD(v, m_StatusText);
    BR_FIELD(v, m_Swatch);
    BR_FIELD(v, m_Trim);
}

void ShopItemButton::SetData(int index, const ShopItem& item, const std::string& status, IndexAction onClick) {
    m_Index = index;
    m_OnClick = std::move(onClick);
    if (m_NameText) m_NameText->SetText(item.m_Label);
    if (m_StatusText) m_StatusText->SetText(status);
    if (m_Swatch) m_Swatch->color = item.m_Color;
    // A cannon has no trim: its ring shows the barrel's colour too.
    if (m_Trim) m_Trim->color = item.m_Kind == ShopItemKind::Outfit ? item.m_AccentColor : item.m_Color;
}

// Replaces the base behaviour: listeners added through AddListener are not called here. With an
// empty callback only the sound plays.
void ShopItemButton::OnClick() {
    if (m_OnClick) m_OnClick(m_Index);
    PlayButtonSound();
}

} // namespace RizevOderer::Runner
