/*
 * Connects two buttons to two events while the screen is enabled: OnEnable registers a handler for
 * each button, and each handler raises its own event, leaving the outcome to that event's
 * listeners.
 */
#include "game/Shared/UI/GameoverScreen.h"

#include "engine/data/FieldVisitor.h"
#include "game/Shared/UI/ViewControls.h"

namespace RizevOderer::Runner {

void GameoverScreen::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_PlayAgainButton);
    BR_FIELD(v, m_GoToMainMenuButton);
    BR_FIELD(v, m_PlayAgainEvent);
    BR_FIELD(v, m_GoToMainMenuEvent);
}

void GameoverScreen::OnEnable() {
    ViewControls::Listen(m_PlayAgainButton, this, &GameoverScreen::OnPlayAgainButtonClicked, "m_PlayAgainButton");
    ViewControls::Listen(m_GoToMainMenuButton, this, &GameoverScreen::OnGoToMainMenuButtonClicked,
                         "m_GoToMainMenuButton");
}

// Must name the same button and method pairs as OnEnable, since a handler is found again by its
// target and method, not by a stored id; a button added there needs its line here.
void GameoverScreen::OnDisable() {
    ViewControls::StopListening(m_PlayAgainButton, this, &GameoverScreen::OnPlayAgainButtonClicked);
    ViewControls::StopListening(m_GoToMainMenuButton, this, &GameoverScreen::OnGoToMainMenuButtonClicked);
}

void GameoverScreen::OnPlayAgainButtonClicked() { ViewControls::Raise(m_PlayAgainEvent, *this, "m_PlayAgainEvent"); }

void GameoverScreen::OnGoToMainMenuButtonClicked() {
    ViewControls::Raise(m_GoToMainMenuEvent, *this, "m_GoToMainMenuEvent");
}

} // namespace RizevOderer::Runner
