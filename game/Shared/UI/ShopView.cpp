/*
 * Fills the gold and XP labels from the save manager each time the screen is enabled, then
 * connects the back button until it is disabled. The labels are not refreshed while the screen
 * stays open.
 */
#include "game/Shared/UI/ShopView.h"

#include "engine/data/FieldVisitor.h"
#include "game/Core/UI/UIManager.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/UI/ViewControls.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace RizevOderer::Runner {

void ShopView::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_GoldText);
    BR_FIELD(v, m_XpText);
}

void ShopView::OnEnable() {
    // Without a save manager the labels keep their text, but the back button below is still
    // connected.
    if (SaveManager* save = SaveManager::Instance()) {
        if (m_GoldText) m_GoldText->SetText(std::to_string(save->Currency()));
        // XP is a distance run; whole units read better than a long fraction.
        if (m_XpText) {
            // The floor matters because "%.0f" alone rounds to nearest: 12.7 would show as 13, and
            // with it shows as 12.
            char text[64];
            std::snprintf(text, sizeof text, "%.0f", std::floor(save->XP()));
            m_XpText->SetText(text);
        }
    }
    ViewControls::Listen(m_Button, this, &ShopView::OnBackButtonClicked, "m_Button");
}

void ShopView::OnDisable() { ViewControls::StopListening(m_Button, this, &ShopView::OnBackButtonClicked); }

void ShopView::OnBackButtonClicked() {
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->GoBack();
}

} // namespace RizevOderer::Runner
