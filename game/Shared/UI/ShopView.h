#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

namespace RizevOderer::Runner {

/// The shop, opened over the main menu: shows what is banked and sells nothing yet. Its back button
/// returns to the screen below.
class ShopView : public Core::View {
  public:
    BR_COMPONENT(ShopView)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<RizevOdererButton> m_Button;
    /// Optional labels for the banked gold and XP, read through the save manager when shown.
    engine::Ref<engine::Text> m_GoldText;
    engine::Ref<engine::Text> m_XpText;

  private:
    void OnBackButtonClicked();
};

} // namespace RizevOderer::Runner
