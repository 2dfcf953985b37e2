#pragma once
#include "engine/core/Component.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/StateMachine/IFlowStateSource.h"
#include "game/Core/StateMachine/IState.h"
#include "game/Core/StateMachine/StateMachine.h"

#include <memory>

namespace RizevOderer::Core {

/// The smallest framework flow: a playing state that shows the PlayingView, and a pause state (time
/// stands still) that shows the PausedView; the pause event leads from the first to the second, the
/// continue event back. It shows a scene's views, pause detector and events working together.
class PauseFlow : public engine::Component, public IFlowStateSource {
  public:
    BR_COMPONENT(PauseFlow)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    std::string FlowStateName() const override;

    std::shared_ptr<AbstractGameEvent> m_PauseEvent;
    std::shared_ptr<AbstractGameEvent> m_ContinueEvent;

  private:
    // The machine goes first when the flow is destroyed; it stops its routines and links then.
    std::shared_ptr<IState> m_Playing;
    std::shared_ptr<IState> m_Paused;
    StateMachine m_StateMachine;
};

} // namespace RizevOderer::Core
