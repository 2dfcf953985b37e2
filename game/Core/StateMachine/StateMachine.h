#pragma once
#include "engine/core/Routine.h"
#include "game/Core/StateMachine/IState.h"

#include <cstdint>
#include <memory>

namespace RizevOderer::Core {

/// Runs a graph of states: the current state is entered and its body runs; once the body has finished,
/// a loop checks the state's links every frame and moves to the target of the first that fires. Its
/// routines run on the Coroutines host. Destroying the machine (with its owner) stops every routine it
/// started, exits an entered state and disables its links, so nothing of it is called afterwards; that
/// holds also when a state's Enter, Exit, body or link destroys the owner, or makes another state current.
class StateMachine {
  public:
    StateMachine() = default;
    virtual ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    const std::shared_ptr<IState>& CurrentState() const { return m_CurrentState; }

    /// Makes `state` current and starts playing it; with none, an error line and nothing changes.
    virtual void SetCurrentState(std::shared_ptr<IState> state);
    /// SetCurrentState(state), then Run(). The machine does not enable the first state's links.
    virtual void Run(std::shared_ptr<IState> state);
    /// Starts the loop unless it runs already.
    virtual void Run();
    /// Stops the loop: the current state is exited (its body stopped if it still runs), its links
    /// disabled, and there is no current state any more.
    void Stop();
    bool IsRunning() const { return m_LoopCoroutine.IsRunning(); }

    /// The error line for a missing state.
    static constexpr const char* k_StateNullError = "Value cannot be null. (Parameter 'state')";
    static constexpr const char* k_CurrentStateNullError = "CurrentState is null!";

  protected:
    virtual engine::Routine Loop();

  private:
    /// Aborts the current state's running body and exits the state.
    void Skip();
    engine::Routine Play(std::uint64_t generation);
    /// Exits the current state if it was entered and its body has finished.
    void ExitFinishedState();

    std::shared_ptr<IState> m_CurrentState;
    engine::RoutineHandle m_CurrentPlayCoroutine;
    bool m_PlayLock = false;
    engine::RoutineHandle m_LoopCoroutine;
    /// The Play routine waiting on the current body; stopped with it, so that none outlives its body.
    engine::RoutineHandle m_PlayRoutine;
    /// A state whose firing link had no target: said once, not every frame.
    const IState* m_ReportedTargetless = nullptr;
    /// Expires when the machine is destroyed: whatever called out (an Enter, an Exit, a body's step, a
    /// link) looks at it before it touches the machine again.
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
    /// Moves on with every SetCurrentState and Stop: a Play that finds it moved knows a newer state took
    /// over (made current from inside an Enter or a body's first step) and leaves that state to its Play.
    std::uint64_t m_Generation = 0;
};

} // namespace RizevOderer::Core
