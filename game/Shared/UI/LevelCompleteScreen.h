#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>
#include <vector>

namespace RizevOderer::Runner {

/// Shown when a level is won: the banked gold, the XP bar, the stars earned and the next-level button.
class LevelCompleteScreen : public Core::View {
  public:
    BR_COMPONENT(LevelCompleteScreen)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    int GoldValue() const { return m_GoldValue; }
    void SetGoldValue(int value);
    float XpValue() const { return m_XpValue; }
    void SetXpValue(float value);
    engine::Slider* XpSlider() const { return m_XpSlider.Get(); }
    int StarCount() const { return m_StarCount; }
    /// Shows `count` stars, unless that many are shown.
    void SetStarCount(int count);
    /// Shows the first `count` star images (clamped to 0 .. the number of images) and hides the rest.
    void DisplayStars(int count);
    /// After the last level's win: says the campaign is complete, with the levels won and the bank as
    /// stored; any other win hides it again (the card is the same object for every level).
    void ShowCampaignComplete(bool complete, int levels, int gold, float xp);
    bool CampaignCompleteShown() const { return m_CampaignShown; }

    engine::Ref<RizevOdererButton> m_NextButton;
    /// In display order.
    std::vector<engine::Ref<engine::Image>> m_Stars;
    std::shared_ptr<Core::AbstractGameEvent> m_NextLevelEvent;
    engine::Ref<engine::Text> m_GoldText;
    engine::Ref<engine::Slider> m_XpSlider;
    /// Optional: the campaign's end (hidden on other wins) and its line of totals.
    engine::Ref<engine::GameObject> m_CampaignComplete;
    engine::Ref<engine::Text> m_CampaignTotalsText;

  private:
    void OnNextButtonClicked();

    int m_GoldValue = 0;
    float m_XpValue = 0.0f;
    int m_StarCount = 0;
    bool m_CampaignShown = false;
};

} // namespace RizevOderer::Runner
