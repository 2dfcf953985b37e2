#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>

namespace RizevOderer::Gameplay {

/// The flow's heads-up display while a level plays: the level's gold, an XP bar and a pause button.
class Hud : public Core::View {
  public:
    BR_COMPONENT(Hud)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    int GoldValue() const { return m_GoldValue; }
    /// Shows `value` on the gold label, unless it is the value shown.
    void SetGoldValue(int value);
    float XpValue() const { return m_XpValue; }
    /// Moves the XP bar to `value`, unless it is approximately the value shown.
    void SetXpValue(float value);
    engine::Slider* XpSlider() const { return m_XpSlider.Get(); }

    engine::Ref<engine::Text> m_GoldText;
    engine::Ref<engine::Slider> m_XpSlider;
    engine::Ref<Runner::RizevOdererButton> m_PauseButton;
    std::shared_ptr<Core::AbstractGameEvent> m_PauseEvent;

  private:
    void OnPauseButtonClicked();

    int m_GoldValue = 0;
    float m_XpValue = 0.0f;
};

} // namespace RizevOderer::Gameplay
