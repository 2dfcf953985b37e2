#pragma once
#include "engine/core/Ref.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>

namespace RizevOderer::Runner {

/// Shown while a level is paused: continue, or quit to the main menu.
class PauseMenu : public Core::View {
  public:
    BR_COMPONENT(PauseMenu)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<RizevOdererButton> m_ContinueButton;
    engine::Ref<RizevOdererButton> m_QuitButton;
    std::shared_ptr<Core::AbstractGameEvent> m_ContinueEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_QuitEvent;

  private:
    void OnContinueButtonClicked();
    void OnQuitButtonClicked();
};

} // namespace RizevOderer::Runner
