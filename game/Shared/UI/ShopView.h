#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Core/UI/View.h"
#include "game/Runner/SaveManager.h"
#include "game/Runner/ShopCatalog.h"
#include "game/Shared/RizevOdererButton.h"
#include "game/Shared/ShopItemButton.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace RizevOderer::Runner {

/// The shop, opened over the main menu: the banked gold and XP, and the catalogue's outfits and cannon
/// colours. A tap on an item buys it with banked gold and wears it, or wears it when it is owned already.
/// Its back button returns to the screen below.
class ShopView : public Core::View {
  public:
    BR_COMPONENT(ShopView)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// What a tap on item `index` of the catalogue does (a tap on its button calls it).
    void OnItemClicked(int index);
    const std::vector<engine::Ref<ShopItemButton>>& Buttons() const { return m_Buttons; }

    engine::Ref<RizevOdererButton> m_Button;
    /// Optional labels for the banked gold and XP, read through the save manager when shown.
    engine::Ref<engine::Text> m_GoldText;
    engine::Ref<engine::Text> m_XpText;
    std::shared_ptr<ShopCatalog> m_Catalog;
    std::shared_ptr<engine::Template> m_ItemButtonPrefab;
    engine::Ref<engine::RectTransform> m_ItemButtonsRoot;
    /// Optional: what the last tap did.
    engine::Ref<engine::Text> m_MessageText;

  private:
    void OnBackButtonClicked();
    /// The bank and every item's status, as stored.
    void Refresh();
    void Say(const std::string& message);

    std::vector<engine::Ref<ShopItemButton>> m_Buttons;
};

} // namespace RizevOderer::Runner
