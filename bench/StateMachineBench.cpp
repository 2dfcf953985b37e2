// The framework's state machine: the cost of one loop pass, idle and with a transition, and 10,000
// transitions that must leave the routines and the events' listeners as they were.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/StateMachine.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace RizevOderer::Core;

namespace {

/// A state whose body ends in its first step, so that the loop may leave it in the same pass.
class Instant : public AbstractState {
  public:
    engine::Routine Execute() override { co_return; }
};

/// Two states that hand over to each other on one event, and a third reached by a plain link.
struct Graph {
    std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>();
    std::shared_ptr<Instant> a = std::make_shared<Instant>();
    std::shared_ptr<Instant> b = std::make_shared<Instant>();
    std::shared_ptr<Instant> c = std::make_shared<Instant>();
    StateMachine machine;
    Graph() {
        a->AddLink(std::make_shared<EventLink>(event, b));
        b->AddLink(std::make_shared<EventLink>(event, c));
        c->AddLink(std::make_shared<Link>(a));
        machine.Run(a);
        a->EnableLinks();
    }
};

constexpr float k_Dt = 1.0f / 60.0f;

void BM_LoopPassWaitingOnLinks(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    Graph g;
    world.RunFrame(k_Dt);
    // An empty frame's own cost, to take out of the figure.
    for (auto _ : state)
        world.RunFrame(k_Dt);
    state.SetLabel("one frame whose loop pass finds no link firing");
}
BENCHMARK(BM_LoopPassWaitingOnLinks);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    for (auto _ : state)
        world.RunFrame(k_Dt);
    state.SetLabel("a frame of a world without the machine");
}
BENCHMARK(BM_EmptyFrame);

/// Each frame: raise the event (or not, for the plain link), then one loop pass that changes state.
void BM_LoopPassWithTransition(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    Graph g;
    world.RunFrame(k_Dt);
    for (auto _ : state) {
        g.event->Raise();
        world.RunFrame(k_Dt);
    }
    state.SetLabel("one frame whose loop pass exits, disables, enters, runs and enables");
}
BENCHMARK(BM_LoopPassWithTransition);

void BM_TenThousandTransitions(benchmark::State& state) {
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        engine::World world;
        Graph g;
        world.RunFrame(k_Dt);
        size_t routines = world.runningRoutineCount();
        size_t listeners = g.event->ListenerCount();
        int transitions = 0;
        std::shared_ptr<IState> last = g.machine.CurrentState();
        for (int i = 0; i < 10000; ++i) {
            g.event->Raise();
            world.RunFrame(k_Dt);
            if (g.machine.CurrentState() != last) ++transitions;
            last = g.machine.CurrentState();
        }
        if (transitions != 10000) state.SkipWithError("a frame did not change state");
        if (world.runningRoutineCount() != routines) state.SkipWithError("running routines grew");
        if (g.event->ListenerCount() != listeners) state.SkipWithError("the event's listeners changed");
        if (!engine::Log::Errors().empty()) state.SkipWithError("errors were logged");
        state.counters["routines"] = static_cast<double>(world.runningRoutineCount());
        state.counters["listeners"] = static_cast<double>(g.event->ListenerCount());
    }
}
BENCHMARK(BM_TenThousandTransitions)->Unit(benchmark::kMillisecond);

} // namespace
