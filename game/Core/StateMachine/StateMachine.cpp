#include "game/Core/StateMachine/StateMachine.h"

#include "engine/core/Log.h"
#include "game/Core/Utils/Coroutines.h"

namespace RizevOderer::Core {

StateMachine::~StateMachine() {
    // The owner is going (destroyed, or its scene unloaded): nothing may call back into the machine or
    // its states afterwards. The state is not exited: its owner is half gone.
    Coroutines::StopCoroutine(m_LoopCoroutine);
    Coroutines::StopCoroutine(m_PlayRoutine);
    Coroutines::StopCoroutine(m_CurrentPlayCoroutine);
    if (m_CurrentState) m_CurrentState->DisableLinks();
}

void StateMachine::SetCurrentState(std::shared_ptr<IState> state) {
    if (!state) {
        engine::Log::Error(k_StateNullError);
        return;
    }
    if (m_CurrentState && m_CurrentPlayCoroutine.IsRunning()) Skip();
    // Called from outside the loop while the current state waits on its links: leave it properly, or
    // the play lock would keep the new state from being entered.
    ExitFinishedState();
    m_CurrentState = std::move(state);
    m_ReportedTargetless = nullptr;
    // The previous Play may still wait to notice that its body ended; it has nothing left to do, and it
    // must not outlive the machine.
    Coroutines::StopCoroutine(m_PlayRoutine);
    m_PlayRoutine = Coroutines::StartCoroutine(Play(), "StateMachine.Play");
}

void StateMachine::Run(std::shared_ptr<IState> state) {
    SetCurrentState(std::move(state));
    Run();
}

void StateMachine::Run() {
    if (m_LoopCoroutine.IsRunning()) return;
    m_LoopCoroutine = Coroutines::StartCoroutine(Loop(), "StateMachine.Loop");
}

void StateMachine::Stop() {
    if (!m_LoopCoroutine.IsRunning()) return;
    if (m_CurrentState && m_CurrentPlayCoroutine.IsRunning()) Skip();
    ExitFinishedState();
    if (m_CurrentState) m_CurrentState->DisableLinks();
    Coroutines::StopCoroutine(m_LoopCoroutine);
    Coroutines::StopCoroutine(m_PlayRoutine);
    m_CurrentState = nullptr;
}

void StateMachine::Skip() {
    if (!m_CurrentState) {
        engine::Log::Error(k_CurrentStateNullError);
        return;
    }
    if (!m_CurrentPlayCoroutine.IsRunning()) return;
    Coroutines::StopCoroutine(m_CurrentPlayCoroutine);
    Coroutines::StopCoroutine(m_PlayRoutine);
    m_CurrentState->Exit();
    m_PlayLock = false;
}

void StateMachine::ExitFinishedState() {
    if (!m_CurrentState || !m_PlayLock || m_CurrentPlayCoroutine.IsRunning()) return;
    m_CurrentState->Exit();
    m_PlayLock = false;
}

engine::Routine StateMachine::Play() {
    if (m_PlayLock) co_return;
    m_PlayLock = true;
    if (m_CurrentState) m_CurrentState->Enter();
    // Read again: Enter may have changed it.
    if (!m_CurrentState) co_return;
    m_CurrentPlayCoroutine = Coroutines::StartCoroutine(m_CurrentState->Execute(), "State.Execute");
    const long long body = m_CurrentPlayCoroutine.id();
    // The wait holds on to this body, also when a newer state's body becomes current meanwhile.
    co_await m_CurrentPlayCoroutine;
    // Only this body's handle: a newer state's body may be current by now.
    if (m_CurrentPlayCoroutine.id() == body) m_CurrentPlayCoroutine = {};
}

engine::Routine StateMachine::Loop() {
    for (;;) {
        if (m_CurrentState && !m_CurrentPlayCoroutine.IsRunning()) {
            std::shared_ptr<IState> next;
            if (m_CurrentState->ValidateLinks(next)) {
                if (!next) {
                    // A link that fires without a target (never given, or let go by its owner): the
                    // machine stays where it is rather than leave the state for nothing.
                    if (m_ReportedTargetless != m_CurrentState.get()) engine::Log::Error(k_StateNullError);
                    m_ReportedTargetless = m_CurrentState.get();
                } else {
                    if (m_PlayLock) {
                        m_CurrentState->Exit();
                        m_PlayLock = false;
                    }
                    m_CurrentState->DisableLinks();
                    SetCurrentState(std::move(next));
                    if (m_CurrentState) m_CurrentState->EnableLinks();
                }
            }
        }
        co_await engine::NextFrame{};
    }
}

} // namespace RizevOderer::Core
