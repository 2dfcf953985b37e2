#pragma once
#include "engine/core/Ref.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>

namespace RizevOderer::Runner {

/// The flow's main menu: start (raises the start event), settings and shop (opened over the menu, with
/// history, so their back buttons return here), and the way out to the single race's menu.
class MainMenu : public Core::View {
  public:
    /// The single race's own menu scene.
    static constexpr const char* k_RaceMenuScene = "MainMenu";

    BR_COMPONENT(MainMenu)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<RizevOdererButton> m_StartButton;
    engine::Ref<RizevOdererButton> m_SettingsButton;
    engine::Ref<RizevOdererButton> m_ShopButton;
    /// Leaves the campaign for the single race's menu.
    engine::Ref<RizevOdererButton> m_RaceButton;
    std::shared_ptr<Core::AbstractGameEvent> m_StartButtonEvent;

  private:
    void OnStartButtonClicked();
    void OnSettingsButtonClicked();
    void OnShopButtonClicked();
    void OnRaceButtonClicked();
};

} // namespace RizevOderer::Runner
