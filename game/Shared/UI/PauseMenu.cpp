/*
 * Turns the two pause buttons into two events while the menu is enabled; it does not resume or
 * quit anything itself, so both outcomes depend on who listens.
 */
#include "game/Shared/UI/PauseMenu.h"

#include "engine/data/FieldVisitor.h"
#include "game/Shared/UI/ViewControls.h"

namespace RizevOderer::Runner {

void PauseMenu::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_ContinueButton);
    BR_FIELD(v, m_QuitButton);
    BR_FIELD(v, m_ContinueEvent);
    BR_FIELD(v, m_QuitEvent);
}

void PauseMenu::OnEnable() {
    ViewControls::Listen(m_ContinueButton, this, &PauseMenu::OnContinueButtonClicked, "m_ContinueButton");
    ViewControls::Listen(m_QuitButton, this, &PauseMenu::OnQuitButtonClicked, "m_QuitButton");
}

// Each handler is removed by the same button, object and method it was added with, so a change to
// one list must be made in both.
void PauseMenu::OnDisable() {
    ViewControls::StopListening(m_ContinueButton, this, &PauseMenu::OnContinueButtonClicked);
    ViewControls::StopListening(m_QuitButton, this, &PauseMenu::OnQuitButtonClicked);
}

void PauseMenu::OnContinueButtonClicked() { ViewControls::Raise(m_ContinueEvent, *this, "m_ContinueEvent"); }

void PauseMenu::OnQuitButtonClicked() { ViewControls::Raise(m_QuitEvent, *this, "m_QuitEvent"); }

} // namespace RizevOderer::Runner
