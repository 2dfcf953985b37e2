/*
 * Builds a two-state graph when the component starts and hands it to the state machine, which the
 * two event links then drive back and forth. The screens are shown by the states' own callbacks.
 */
#include "game/Shared/PauseFlow.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/PauseState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/UI/PausedView.h"
#include "game/Shared/UI/PlayingView.h"

namespace RizevOderer::Core {

void PauseFlow::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_PauseEvent);
    BR_FIELD(v, m_ContinueEvent);
}

void PauseFlow::Start() {
    // Not fatal: the graph is still built and the playing state still starts.
    if (!m_PauseEvent || !m_ContinueEvent)
        engine::Log::Error("PauseFlow on '" + gameObject().name() + "': m_PauseEvent and m_ContinueEvent must be set");
    auto playing = std::make_shared<State>([] { UIManager::Instance()->Show<PlayingView>(true); });
    playing->SetName("Playing");
    auto paused = std::make_shared<PauseState>([] { UIManager::Instance()->Show<PausedView>(true); });
    playing->AddLink(std::make_shared<EventLink>(m_PauseEvent, paused));
    paused->AddLink(std::make_shared<EventLink>(m_ContinueEvent, playing));
    m_Playing = playing;
    m_Paused = paused;
    m_StateMachine.Run(m_Playing);
    // The machine does not enable the first state's links.
    m_Playing->EnableLinks();
}

std::string PauseFlow::FlowStateName() const {
    // The machine deals in IState, so a cast is needed to reach Name(). With no current state, or
    // one of another kind, the result is empty.
    auto state = std::dynamic_pointer_cast<AbstractState>(m_StateMachine.CurrentState());
    return state ? state->Name() : std::string();
}

} // namespace RizevOderer::Core
