#include "game/Core/StateMachine/StateMachine.h"

#include "engine/core/Log.h"
#include "game/Core/Utils/Coroutines.h"

namespace RizevOderer::Core {

namespace {
/// Runs a state's body while holding on to the state: an owner that lets go of its states in a step of
/// the body (its object destroyed) must not free the state under its own routine.
engine::Routine RunBody(std::shared_ptr<IState> state, engine::Routine body) {
    (void)state;
    co_await std::move(body);
}
} // namespace

StateMachine::~StateMachine() {
    // First: whatever is below on the stack (an Enter that destroyed the owner, the loop calling out)
    // finds the machine gone and touches nothing of it.
    m_Alive.reset();
    Coroutines::StopCoroutine(m_LoopCoroutine);
    Coroutines::StopCoroutine(m_PlayRoutine);
    Coroutines::StopCoroutine(m_CurrentPlayCoroutine);
    if (!m_CurrentState) return;
    std::shared_ptr<IState> state = std::move(m_CurrentState);
    // An entered state is left, so that a pause gives its time back; the owner may be half gone, so a
    // state's Exit keeps to the state and the engine.
    if (m_PlayLock) {
        m_PlayLock = false;
        state->Exit();
    }
    state->DisableLinks();
}

void StateMachine::SetCurrentState(std::shared_ptr<IState> state) {
    if (!state) {
        engine::Log::Error(k_StateNullError);
        return;
    }
    // A state's Exit called by the dying machine has no machine to move.
    if (!m_Alive) return;
    const std::weak_ptr<char> alive = m_Alive;
    if (m_CurrentState && m_CurrentPlayCoroutine.IsRunning()) Skip();
    if (alive.expired()) return;
    // Called from outside the loop while the current state waits on its links: leave it properly, or
    // the play lock would keep the new state from being entered.
    ExitFinishedState();
    if (alive.expired()) return;
    m_CurrentState = std::move(state);
    m_ReportedTargetless = nullptr;
    const std::uint64_t generation = ++m_Generation;
    // The previous Play may still wait to notice that its body ended; it has nothing left to do, and it
    // must not outlive the machine.
    Coroutines::StopCoroutine(m_PlayRoutine);
    engine::RoutineHandle play = Coroutines::StartCoroutine(Play(generation), "StateMachine.Play");
    // The state's Enter and its body's first step have run: they may have destroyed the machine, or made
    // another state current, whose Play is the one to keep.
    if (alive.expired() || m_Generation != generation) return;
    m_PlayRoutine = std::move(play);
}

void StateMachine::Run(std::shared_ptr<IState> state) {
    const std::weak_ptr<char> alive = m_Alive;
    SetCurrentState(std::move(state));
    if (!alive.expired()) Run();
}

void StateMachine::Run() {
    if (!m_Alive || m_LoopCoroutine.IsRunning()) return;
    m_LoopCoroutine = Coroutines::StartCoroutine(Loop(), "StateMachine.Loop");
}

void StateMachine::Stop() {
    if (!m_LoopCoroutine.IsRunning()) return;
    const std::weak_ptr<char> alive = m_Alive;
    // A Play still entering the current state (Stop called from its Enter) ends there.
    ++m_Generation;
    if (m_CurrentState && m_CurrentPlayCoroutine.IsRunning()) Skip();
    if (alive.expired()) return;
    ExitFinishedState();
    if (alive.expired()) return;
    if (std::shared_ptr<IState> state = m_CurrentState) {
        state->DisableLinks();
        if (alive.expired()) return;
    }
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
    // The lock goes first: an Exit that destroys the machine must not be exited twice.
    m_PlayLock = false;
    std::shared_ptr<IState> state = m_CurrentState;
    state->Exit();
}

void StateMachine::ExitFinishedState() {
    if (!m_CurrentState || !m_PlayLock || m_CurrentPlayCoroutine.IsRunning()) return;
    m_PlayLock = false;
    std::shared_ptr<IState> state = m_CurrentState;
    state->Exit();
}

engine::Routine StateMachine::Play(std::uint64_t generation) {
    if (m_PlayLock) co_return;
    const std::weak_ptr<char> alive = m_Alive;
    m_PlayLock = true;
    // Held through Enter: the owner may let go of its states there.
    std::shared_ptr<IState> state = m_CurrentState;
    if (state) state->Enter();
    // Enter may have destroyed the machine, stopped it, or made another state current (whose own Play
    // runs that state's body).
    if (alive.expired() || m_Generation != generation || !m_CurrentState) co_return;
    state = m_CurrentState;
    engine::RoutineHandle body = Coroutines::StartCoroutine(RunBody(state, state->Execute()), "State.Execute");
    if (alive.expired() || m_Generation != generation) {
        // The body's first step destroyed the machine or left the state: this visit is over, and its
        // body with it.
        Coroutines::StopCoroutine(body);
        co_return;
    }
    m_CurrentPlayCoroutine = std::move(body);
    const long long bodyId = m_CurrentPlayCoroutine.id();
    // The wait holds on to this body, also when a newer state's body becomes current meanwhile.
    co_await m_CurrentPlayCoroutine;
    // Only this body's handle: a newer state's body may be current by now.
    if (m_CurrentPlayCoroutine.id() == bodyId) m_CurrentPlayCoroutine = {};
}

engine::Routine StateMachine::Loop() {
    const std::weak_ptr<char> alive = m_Alive;
    for (;;) {
        if (m_CurrentState && !m_CurrentPlayCoroutine.IsRunning()) {
            // Held through the calls out: a link, Exit or Enter may destroy the owner of the states.
            std::shared_ptr<IState> current = m_CurrentState;
            std::shared_ptr<IState> next;
            const bool fired = current->ValidateLinks(next);
            if (alive.expired()) co_return;
            if (fired) {
                if (!next) {
                    // A link that fires without a target (never given, or let go by its owner): the
                    // machine stays where it is rather than leave the state for nothing.
                    if (m_ReportedTargetless != current.get()) engine::Log::Error(k_StateNullError);
                    m_ReportedTargetless = current.get();
                } else {
                    if (m_PlayLock) {
                        m_PlayLock = false;
                        current->Exit();
                        if (alive.expired()) co_return;
                    }
                    current->DisableLinks();
                    if (alive.expired()) co_return;
                    SetCurrentState(std::move(next));
                    if (alive.expired()) co_return;
                    if (std::shared_ptr<IState> entered = m_CurrentState) entered->EnableLinks();
                    if (alive.expired()) co_return;
                }
            }
        }
        co_await engine::NextFrame{};
    }
}

} // namespace RizevOderer::Core
