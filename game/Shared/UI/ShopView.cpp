/*
 * Builds one button per catalogue item and keeps the buttons, the gold and XP labels and the
 * message in step with what is saved. A tap arrives as a catalogue index, goes to the save manager
 * as a purchase, is answered with a message, and ends in a refresh that reads everything again.
 * Button i stands for catalogue item i throughout, so both lists must keep the same order.
 */
#include "game/Shared/UI/ShopView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/UI/ViewControls.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace RizevOderer::Runner {

void ShopView::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_GoldText);
    BR_FIELD(v, m_XpText);
    BR_FIELD(v, m_Catalog);
    BR_FIELD(v, m_ItemButtonPrefab);
    BR_FIELD(v, m_ItemButtonsRoot);
    BR_FIELD(v, m_MessageText);
}

void ShopView::Start() {
    if (!m_Catalog) return;
    if (!m_ItemButtonPrefab || !m_ItemButtonsRoot) {
        ViewControls::Missing(*this, !m_ItemButtonPrefab ? "m_ItemButtonPrefab" : "m_ItemButtonsRoot");
        return;
    }
    for (const ShopItem& item : m_Catalog->m_Items) {
        engine::GameObject* made = engine::Instantiate(m_ItemButtonPrefab, m_ItemButtonsRoot.Get());
        auto* button = made ? made->GetComponent<ShopItemButton>() : nullptr;
        if (!button) {
            engine::Log::Error("ShopView on '" + gameObject().name() +
                               "': the item button template could not be made or has no ShopItemButton");
            if (made) engine::Object::Destroy(made);
            // Stopping here, rather than skipping one item, keeps the buttons matched to the first
            // items of the catalogue; a gap would shift the index of every later one.
            break;
        }
        // Named after the item, so a script or a tester finds it by name.
        made->SetName(item.m_Id);
        m_Buttons.emplace_back(button);
    }
    // The new buttons have no label data or callback until this call gives them both.
    Refresh();
}

void ShopView::OnEnable() {
    Refresh();
    Say("");
    ViewControls::Listen(m_Button, this, &ShopView::OnBackButtonClicked, "m_Button");
}

void ShopView::OnDisable() { ViewControls::StopListening(m_Button, this, &ShopView::OnBackButtonClicked); }

// Without a save manager the two labels keep their old text, while the item buttons are still
// updated from the stored wardrobe.
void ShopView::Refresh() {
    SaveManager* save = SaveManager::Instance();
    if (save) {
        if (m_GoldText) m_GoldText->SetText(std::to_string(save->Currency()));
        // XP is a distance run; whole units read better than a long fraction.
        if (m_XpText) {
            char text[64];
            // Rounded down first, since the format alone rounds to nearest: 12.7 shows as 12, not
            // 13.
            std::snprintf(text, sizeof text, "%.0f", std::floor(save->XP()));
            m_XpText->SetText(text);
        }
    }
    if (!m_Catalog) return;
    const Wardrobe wardrobe = SaveManager::LoadWardrobe();
    // Bounded by both lists, as there are fewer buttons than items when Start stopped early.
    for (size_t i = 0; i < m_Buttons.size() && i < m_Catalog->m_Items.size(); ++i) {
        ShopItemButton* button = m_Buttons[i].Get();
        if (!button) continue;
        const ShopItem& item = m_Catalog->m_Items[i];
        const std::string& worn = item.m_Kind == ShopItemKind::Cannon ? wardrobe.Cannon : wardrobe.Outfit;
        // The first match wins: an owned item with price 0 reads OWNED, not FREE, and an unowned
        // one at 250 reads "250 gold".
        const std::string status = worn == item.m_Id          ? "WORN"
                                   : wardrobe.Owns(item.m_Id) ? "OWNED"
                                   : item.m_Price == 0        ? "FREE"
                                                              : std::to_string(item.m_Price) + " gold";
        button->SetData(static_cast<int>(i), item, status,
                        ShopItemButton::IndexAction::Bind(this, &ShopView::OnItemClicked));
    }
}

void ShopView::OnItemClicked(int index) {
    // The index is checked before the item is looked up, so an out-of-range one does nothing.
    if (!m_Catalog || index < 0 || index >= static_cast<int>(m_Catalog->m_Items.size())) return;
    const ShopItem& item = m_Catalog->m_Items[static_cast<size_t>(index)];
    SaveManager* save = SaveManager::Instance();
    if (!save) {
        engine::Log::Error("ShopView: no save manager; '" + item.m_Id + "' cannot be bought");
        return;
    }
    // Read before the purchase, so the "you have" message gives the gold held at the tap.
    const int before = save->Currency();
    SaveManager::Purchase purchase = save->Buy(item);
    // The inventory's total follows the bank as stored, so the next win adds to what is left.
    if (Inventory* inventory = Inventory::Registered()) inventory->OnPurchased(purchase.gold);
    switch (purchase.result) {
    case SaveManager::Purchase::Result::Bought:
        Say(item.m_Label + " bought: " + std::to_string(item.m_Price) + " gold");
        break;
    case SaveManager::Purchase::Result::Worn:
        Say(item.m_Label + " on");
        break;
    case SaveManager::Purchase::Result::TooDear:
        Say(item.m_Label + " costs " + std::to_string(item.m_Price) + " gold; you have " + std::to_string(before));
        break;
    case SaveManager::Purchase::Result::Failed:
        Say("The shop could not store that; try again");
        break;
    }
    // Runs after every result, as wearing one item also changes the status of the one worn before.
    Refresh();
}

void ShopView::Say(const std::string& message) {
    if (m_MessageText) m_MessageText->SetText(message);
}

void ShopView::OnBackButtonClicked() {
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->GoBack();
}

} // namespace RizevOderer::Runner
