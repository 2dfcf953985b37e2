/*
 * Passes gold and XP on to ValueDisplay together with the stored value and the widget, and raises
 * the pause event from a button that is listened to while the view is enabled.
 */
#include "game/Shared/UI/Hud.h"

#include "engine/data/FieldVisitor.h"
#include "game/Shared/UI/ValueDisplay.h"
#include "game/Shared/UI/ViewControls.h"

namespace RizevOderer::Gameplay {

using Runner::ValueDisplay;
using Runner::ViewControls;

void Hud::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_GoldText);
    BR_FIELD(v, m_XpSlider);
    BR_FIELD(v, m_PauseButton);
    BR_FIELD(v, m_PauseEvent);
}

void Hud::OnEnable() { ViewControls::Listen(m_PauseButton, this, &Hud::OnPauseButtonClicked, "m_PauseButton"); }

void Hud::OnDisable() { ViewControls::StopListening(m_PauseButton, this, &Hud::OnPauseButtonClicked); }

// The stored number travels with its label, so what GoldValue() reports and what the player reads
// are handled in one call.
void Hud::SetGoldValue(int value) { ValueDisplay::ShowGold(value, m_GoldValue, m_GoldText); }

void Hud::SetXpValue(float value) { ValueDisplay::ShowXp(value, m_XpValue, m_XpSlider); }

void Hud::OnPauseButtonClicked() { ViewControls::Raise(m_PauseEvent, *this, "m_PauseEvent"); }

} // namespace RizevOderer::Gameplay
