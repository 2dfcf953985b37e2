#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Runner/ShopItem.h"
#include "game/Shared/RizevOdererButton.h"

#include <string>

namespace RizevOderer::Runner {

/// One item's button in the shop: its colour, its name and its price (or that it is owned or worn);
/// reports its index when clicked.
class ShopItemButton : public RizevOdererButton {
  public:
    using IndexAction = Core::Callback<int>;

    BR_COMPONENT(ShopItemButton)
    void Fields(engine::FieldVisitor& v) override;

    /// Shows `item` with `status` under its name ("60 gold", "OWNED", "WORN").
    void SetData(int index, const ShopItem& item, const std::string& status, IndexAction onClick);
    void OnClick() override;
    int Index() const { return m_Index; }

    engine::Ref<engine::Text> m_NameText;
    engine::Ref<engine::Text> m_StatusText;
    engine::Ref<engine::Image> m_Swatch;
    engine::Ref<engine::Image> m_Trim;

  private:
    int m_Index = -1;
    IndexAction m_OnClick;
};

} // namespace RizevOderer::Runner
