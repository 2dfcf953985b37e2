/*
 * Declares a view with two buttons and an event for each, which scene data fills in through
 * Fields.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>

namespace RizevOderer::Runner {

/// Shown when a level is lost: play it again, or leave it.
class GameoverScreen : public Core::View {
  public:
    BR_COMPONENT(GameoverScreen)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<RizevOdererButton> m_PlayAgainButton;
    engine::Ref<RizevOdererButton> m_GoToMainMenuButton;
    // The screen just raises these; it holds no reference to the flow, so what a click leads to is
    // settled by the listeners.
    std::shared_ptr<Core::AbstractGameEvent> m_PlayAgainEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_GoToMainMenuEvent;

  private:
    void OnPlayAgainButtonClicked();
    void OnGoToMainMenuButtonClicked();
};

} // namespace RizevOderer::Runner
