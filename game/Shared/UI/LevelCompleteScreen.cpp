/*
 * Drives the level-complete card: setters update the gold, XP and stars, and a click on the next
 * button raises the next-level event. The button is listened to only between OnEnable and
 * OnDisable. The campaign panel is switched separately by ShowCampaignComplete.
 */
#include "game/Shared/UI/LevelCompleteScreen.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "game/Shared/UI/ValueDisplay.h"
#include "game/Shared/UI/ViewControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace RizevOderer::Runner {

void LevelCompleteScreen::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_NextButton);
    BR_FIELD(v, m_Stars);
    BR_FIELD(v, m_NextLevelEvent);
    BR_FIELD(v, m_GoldText);
    BR_FIELD(v, m_XpSlider);
    BR_FIELD(v, m_CampaignComplete);
    BR_FIELD(v, m_CampaignTotalsText);
}

void LevelCompleteScreen::OnEnable() {
    ViewControls::Listen(m_NextButton, this, &LevelCompleteScreen::OnNextButtonClicked, "m_NextButton");
}

void LevelCompleteScreen::OnDisable() {
    ViewControls::StopListening(m_NextButton, this, &LevelCompleteScreen::OnNextButtonClicked);
}

void LevelCompleteScreen::SetGoldValue(int value) { ValueDisplay::ShowGold(value, m_GoldValue, m_GoldText); }

void LevelCompleteScreen::SetXpValue(float value) { ValueDisplay::ShowXp(value, m_XpValue, m_XpSlider); }

void LevelCompleteScreen::SetStarCount(int count) {
    if (count == m_StarCount) return;
    m_StarCount = count;
    DisplayStars(count);
}

// With three images, a count of 5 shows all three and -1 shows none. Null entries are skipped but
// still take up a position.
void LevelCompleteScreen::DisplayStars(int count) {
    const int images = static_cast<int>(m_Stars.size());
    const int shown = std::clamp(count, 0, images);
    for (int i = 0; i < images; ++i)
        if (engine::Image* star = m_Stars[static_cast<size_t>(i)].Get()) star->gameObject().SetActive(i < shown);
}

void LevelCompleteScreen::ShowCampaignComplete(bool complete, int levels, int gold, float xp) {
    m_CampaignShown = complete;
    if (engine::GameObject* panel = m_CampaignComplete.Get()) panel->SetActive(complete);
    // On an ordinary win the old totals stay in the label, hidden with the panel if the label sits
    // inside it.
    if (!complete || !m_CampaignTotalsText) return;
    // XP is a distance run: whole units, as the shop shows it.
    char totals[96];
    // The floor matters because "%.0f" rounds to nearest: 1234.9 XP must read 1234, not 1235.
    std::snprintf(totals, sizeof totals, "%d gold, %.0f XP", gold, static_cast<double>(std::floor(xp)));
    const std::string won = levels == 1 ? "The level won: " : "All " + std::to_string(levels) + " levels won: ";
    const std::string text = won + totals;
    m_CampaignTotalsText->SetText(text);
}

void LevelCompleteScreen::OnNextButtonClicked() { ViewControls::Raise(m_NextLevelEvent, *this, "m_NextLevelEvent"); }

} // namespace RizevOderer::Runner
