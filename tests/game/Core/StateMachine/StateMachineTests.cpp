/*
 * Pins down the timing and order of the state machine by logging what it does to probe states and
 * links. A body starts as soon as its state is entered; once it ends, the links are checked in the
 * order they were added and the first that fires picks the next state. On a move the old state
 * exits, its links go off, the new state is entered with its body started, and then its links go
 * on. Further tests cover errors, stopping, the delay and pause states, and links used without a
 * machine.
 */
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/StateMachine/DelayState.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/PauseState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RizevOderer::Core;

namespace {

using Log = std::vector<std::string>;

/// A state that writes what happens to it; its body lasts `frames` frames.
class Probe : public AbstractState {
  public:
    Probe(std::string name, Log& log, int frames = 1) : m_Log(&log), m_Frames(frames) { SetName(std::move(name)); }
    void Enter() override { m_Log->push_back("enter " + Name()); }
    engine::Routine Execute() override {
        m_Log->push_back("body " + Name());
        for (int i = 0; i < m_Frames; ++i)
            co_await engine::NextFrame{};
        m_Log->push_back("done " + Name());
    }
    void Exit() override { m_Log->push_back("exit " + Name()); }

  private:
    Log* m_Log;
    int m_Frames;
};

/// An event link that also writes when it is switched on and off.
class ProbeLink : public EventLink {
  public:
    ProbeLink(std::shared_ptr<AbstractGameEvent> e, const std::shared_ptr<IState>& next, Log& log, std::string name)
        : EventLink(std::move(e), next), m_Log(&log), m_Name(std::move(name)) {}
    void Enable() override {
        m_Log->push_back("enable " + m_Name);
        EventLink::Enable();
    }
    // Writes on each call, even for a link that was never enabled. That is why a first state's
    // link can show up as disabled in the log with no enable before it.
    void Disable() override {
        m_Log->push_back("disable " + m_Name);
        EventLink::Disable();
    }

  private:
    Log* m_Log;
    std::string m_Name;
};

// The log is declared before the machine and so is destroyed after it. Anything a probe writes
// while the machine goes away still has a place to land.
struct MachineWorld : testing_support::TestWorld {
    Log log;
    StateMachine machine;
    std::shared_ptr<Probe> Make(const std::string& name, int frames = 1) {
        return std::make_shared<Probe>(name, log, frames);
    }
    void Frames(int n) { RunFrames(n); }
    // The name is read through AbstractState, so a current state of another kind would show as
    // "(none)" just like no state.
    std::string Current() const {
        auto s = std::dynamic_pointer_cast<AbstractState>(machine.CurrentState());
        return s ? s->Name() : "(none)";
    }
};

TEST(StateMachineRun, EntersAtOnceAndStartsOneLoopOnly) {
    MachineWorld w;
    auto s = w.Make("S");
    size_t before = w.world.runningRoutineCount();
    w.machine.Run(s);
    EXPECT_EQ(w.log, (Log{"enter S", "body S"}));
    EXPECT_TRUE(w.machine.IsRunning());
    size_t running = w.world.runningRoutineCount();
    EXPECT_EQ(running, before + 3) << "play, body and loop";
    w.machine.Run();
    EXPECT_EQ(w.world.runningRoutineCount(), running) << "no second loop";
    w.Frames(3);
    EXPECT_EQ(w.log, (Log{"enter S", "body S", "done S"})) << "a state without links stays";
    EXPECT_TRUE(w.machine.IsRunning());
}

// The body of S lasts two frames: after the first it still runs, in the second it ends and the
// machine moves on at once. Without a raise the event link does not fire, though it was added
// first, and the plain link is taken. With a raise latched during the body both could fire, and
// the event link wins by its place in the list.
TEST(StateMachineRun, APlainLinkMovesOnInTheFrameTheBodyEndsAndTheFirstFiringLinkWins) {
    struct Case {
        bool raiseFirst;
        const char* expected;
    };
    for (const Case c : {Case{false, "Plain"}, Case{true, "Evented"}}) {
        MachineWorld w;
        auto e = std::make_shared<GameEvent>();
        auto s = w.Make("S", 2);
        auto evented = w.Make("Evented");
        auto plain = w.Make("Plain");
        s->AddLink(std::make_shared<EventLink>(e, evented));
        s->AddLink(std::make_shared<Link>(plain));
        w.machine.Run(s);
        s->EnableLinks(); // the first state's links are its owner's to enable
        if (c.raiseFirst) e->Raise();
        w.Frames(1);
        EXPECT_EQ(w.Current(), "S") << "the body still runs";
        w.Frames(1);
        EXPECT_EQ(w.Current(), c.expected);
        EXPECT_EQ(w.log.back(), std::string("body ") + c.expected);
    }
}

TEST(StateMachineRun, FirstStatesLinksAreNotEnabledButLaterStatesAreAndLatchesClear) {
    MachineWorld w;
    auto e = std::make_shared<GameEvent>();
    auto a = w.Make("A");
    auto b = w.Make("B");
    auto c = w.Make("C");
    // Two links lead from A to B. The event link is off and cannot fire, so the plain one makes
    // the move when the body ends, and the log still shows how the event link is treated on the
    // way out.
    a->AddLink(std::make_shared<ProbeLink>(e, b, w.log, "A->B"));
    a->AddLink(std::make_shared<Link>(b));
    b->AddLink(std::make_shared<ProbeLink>(e, c, w.log, "B->C"));
    w.machine.Run(a);
    EXPECT_EQ(e->ListenerCount(), 0u) << "Run does not enable the first state's links";
    e->Raise(); // nobody listens: nothing latches for later
    w.Frames(1);
    EXPECT_EQ(w.Current(), "B");
    EXPECT_EQ(w.log,
              (Log{"enter A", "body A", "done A", "exit A", "disable A->B", "enter B", "body B", "enable B->C"}));
    EXPECT_EQ(e->ListenerCount(), 1u);
    w.Frames(5);
    EXPECT_EQ(w.Current(), "B") << "the raise before B listened is not carried over";
    // Raised while B's body would still run takes effect once it has finished; here it has.
    e->Raise();
    w.Frames(1);
    EXPECT_EQ(w.Current(), "C");
    EXPECT_EQ(e->ListenerCount(), 0u);
}

TEST(StateMachineRun, AnEventRaisedWhileTheBodyRunsTakesEffectAfterItFinished) {
    MachineWorld w;
    auto e = std::make_shared<GameEvent>();
    // Of the five body frames one passes before the raise and three after it, all still in A. The
    // fifth ends the body and lets the latched link fire.
    auto a = w.Make("A", 5);
    auto b = w.Make("B");
    a->AddLink(std::make_shared<EventLink>(e, b));
    w.machine.Run(a);
    a->EnableLinks();
    w.Frames(1);
    e->Raise();
    w.Frames(3);
    EXPECT_EQ(w.Current(), "A");
    w.Frames(1);
    EXPECT_EQ(w.Current(), "B") << "in the frame the body ends";
}

TEST(StateMachineRun, ALinkToItsOwnStateExitsDisablesReentersAndReenables) {
    MachineWorld w;
    auto e = std::make_shared<GameEvent>();
    auto a = w.Make("A");
    auto s = w.Make("S");
    a->AddLink(std::make_shared<Link>(s));
    s->AddLink(std::make_shared<ProbeLink>(e, s, w.log, "S->S"));
    w.machine.Run(a);
    // The first frame ends A's body and enters S, the second ends the body of S. The log cleared
    // next therefore starts with S waiting on its link.
    w.Frames(2);
    w.log.clear();
    e->Raise();
    w.Frames(1);
    EXPECT_EQ(w.log, (Log{"exit S", "disable S->S", "enter S", "body S", "enable S->S"}));
    w.Frames(1);
    EXPECT_EQ(w.log.back(), "done S");
    EXPECT_EQ(e->ListenerCount(), 1u);
}

TEST(StateMachineErrors, NoStateIsAnErrorLineAndChangesNothing) {
    MachineWorld w;
    auto a = w.Make("A");
    w.machine.Run(a);
    w.machine.SetCurrentState(nullptr);
    EXPECT_EQ(w.Current(), "A");
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "Value cannot be null. (Parameter 'state')");
    StateMachine fresh;
    fresh.Run(nullptr);
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
    EXPECT_TRUE(fresh.IsRunning()) << "the loop runs, with nothing to do";
    w.Frames(3);
    // Three more frames add no line: a loop without a state does not report the null again.
    EXPECT_EQ(engine::Log::Errors().size(), 2u);
}

TEST(StateMachineErrors, ALinkWhoseTargetIsGoneKeepsTheStateAndSaysSoOnce) {
    MachineWorld w;
    auto a = w.Make("A");
    {
        auto gone = w.Make("Gone");
        // The link does not keep its target alive. The block holds the last owner of the state, so
        // the target is already gone when the machine runs and the link fires with nothing to go
        // to.
        a->AddLink(std::make_shared<Link>(gone));
    }
    w.machine.Run(a);
    w.Frames(10);
    EXPECT_EQ(w.Current(), "A");
    EXPECT_EQ(w.log, (Log{"enter A", "body A", "done A"})) << "not exited for nothing";
    EXPECT_EQ(engine::Log::Errors(), (std::vector<std::string>{"Value cannot be null. (Parameter 'state')"}));
}

TEST(StateMachineStop, ExitsTheStateDisablesItsLinksAndARunAfterwardsPlaysTheNextState) {
    struct Case {
        int bodyFrames;
        const char* what;
    };
    for (const Case c : {Case{1, "body finished"}, Case{50, "body running"}}) {
        SCOPED_TRACE(c.what);
        MachineWorld w;
        auto e = std::make_shared<GameEvent>();
        auto a = w.Make("A", c.bodyFrames);
        a->AddLink(std::make_shared<EventLink>(e, a));
        size_t before = w.world.runningRoutineCount();
        w.machine.Run(a);
        a->EnableLinks();
        // After three frames a body of 1 has ended and a body of 50 is still waiting, so Stop is
        // tried in both phases.
        w.Frames(3);
        w.machine.Stop();
        EXPECT_FALSE(w.machine.IsRunning());
        EXPECT_EQ(w.Current(), "(none)");
        EXPECT_EQ(w.log.back(), "exit A");
        EXPECT_EQ(e->ListenerCount(), 0u);
        EXPECT_EQ(w.world.runningRoutineCount(), before + 0) << "no routine of the machine is left";
        w.machine.Stop(); // stopped already: nothing
        auto b = w.Make("B");
        w.machine.Run(b);
        EXPECT_EQ(w.log.back(), "body B") << "entered, not kept out by a stale play lock";
    }
}

TEST(StateMachineStop, SetCurrentStateFromOutsideExitsAStateWaitingOnItsLinks) {
    MachineWorld w;
    auto a = w.Make("A");
    auto b = w.Make("B");
    w.machine.Run(a);
    w.Frames(2);
    // No frame is run after this call, so the exit of A, the entry of B and the start of B's body
    // all happen inside it.
    w.machine.SetCurrentState(b);
    EXPECT_EQ(w.log, (Log{"enter A", "body A", "done A", "exit A", "enter B", "body B"}));
}

// A step length with the number of such steps that make two seconds: 60 of 1/30, 120 of 1/60, 240
// of 1/120.
struct DelayCase {
    float dt;
    int framesToFinish;
};

TEST(DelayStateTiming, TwoSecondsOfGameTimeAtAnyFrameRateAndNoneWhileTimeStands) {
    for (const DelayCase c : {DelayCase{1.0f / 30, 60}, DelayCase{1.0f / 60, 120}, DelayCase{1.0f / 120, 240}}) {
        SCOPED_TRACE(c.dt);
        MachineWorld w;
        auto delay = std::make_shared<DelayState>(2.0f);
        auto after = w.Make("After");
        delay->AddLink(std::make_shared<Link>(after));
        engine::Time::SetTimeScale(0.0f);
        w.machine.Run(delay);
        // Three times the frames needed pass at scale 0 and count for nothing. At scale 1 one
        // frame short, such as 59 of 60, must still leave the delay current, and the last one ends
        // it.
        w.RunFrames(3 * c.framesToFinish, c.dt);
        EXPECT_EQ(w.Current(), "DelayState") << "time stands still";
        engine::Time::SetTimeScale(1.0f);
        w.RunFrames(c.framesToFinish - 1, c.dt);
        EXPECT_EQ(w.Current(), "DelayState");
        w.RunFrames(1, c.dt);
        EXPECT_EQ(w.Current(), "After");
    }
}

TEST(DelayStateTiming, ZeroOrLessFinishesInTheFirstStep) {
    for (float d : {0.0f, -1.0f}) {
        MachineWorld w;
        auto delay = std::make_shared<DelayState>(d);
        auto after = w.Make("After");
        delay->AddLink(std::make_shared<Link>(after));
        w.machine.Run(delay);
        // No frame has been run: the body ends in its first step, and the whole move happens
        // inside Run.
        EXPECT_EQ(w.Current(), "After") << "the loop's first pass already moves on";
    }
}

TEST(PauseStateTime, StopsTimeWhileCurrentAndLeavesOneAfterwards) {
    MachineWorld w;
    auto e = std::make_shared<GameEvent>();
    auto a = w.Make("A");
    int paused = 0;
    auto pause = std::make_shared<PauseState>([&paused] { ++paused; });
    auto b = w.Make("B");
    a->AddLink(std::make_shared<Link>(pause));
    pause->AddLink(std::make_shared<EventLink>(e, b));
    // A scale other than 1 is set first, so that putting back the earlier value can be told apart
    // from setting 1.
    engine::Time::SetTimeScale(0.5f);
    w.machine.Run(a);
    w.Frames(1);
    EXPECT_EQ(w.Current(), "PauseState");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(paused, 1);
    w.Frames(5);
    e->Raise();
    w.Frames(1);
    EXPECT_EQ(w.Current(), "B");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "not the 0.5 from before";
}

TEST(StateLinks, AddRemoveAndRemoveAllUnregistersEventLinks) {
    MachineWorld w;
    auto e = std::make_shared<GameEvent>();
    auto a = w.Make("A");
    auto link = std::make_shared<EventLink>(e, a);
    a->AddLink(link);
    // Adding the same link again is ignored, and the removal below, with a different link object
    // to the same state, takes nothing away.
    a->AddLink(link);
    EXPECT_EQ(a->Links().size(), 1u);
    a->RemoveLink(std::make_shared<Link>(a));
    EXPECT_EQ(a->Links().size(), 1u);
    a->EnableLinks();
    e->Raise();
    EXPECT_TRUE(link->EventRaised());
    a->DisableLinks();
    EXPECT_FALSE(link->EventRaised()) << "disabling clears the latch";
    a->EnableLinks();
    EXPECT_EQ(e->ListenerCount(), 1u);
    a->RemoveAllLinks();
    EXPECT_TRUE(a->Links().empty());
    EXPECT_EQ(e->ListenerCount(), 0u) << "a removed link stops listening";
}

TEST(StateLinks, AnEventLinkWithoutItsEventSaysSoOnceAndNeverFires) {
    MachineWorld w;
    auto a = w.Make("A");
    EventLink link(nullptr, a);
    link.Enable();
    std::shared_ptr<IState> next;
    EXPECT_FALSE(link.Validate(next));
    EXPECT_EQ(next, nullptr);
    link.Disable();
    EXPECT_EQ(engine::Log::Errors(),
              (std::vector<std::string>{"EventLink: m_GameEvent is not set; the link cannot fire"}));
}

TEST(GenericStates, StateCallsItsCallbackAfterOneFrame) {
    MachineWorld w;
    int calls = 0;
    auto s = std::make_shared<State>([&calls] { ++calls; });
    w.machine.Run(s);
    EXPECT_EQ(calls, 0);
    w.Frames(1);
    EXPECT_EQ(calls, 1);
    auto plain = std::make_shared<State>();
    // A plain State has an empty name, while the delay and pause states carry names of their own,
    // which the timing tests compare against.
    EXPECT_EQ(plain->Name(), "");
    // This state has no callback. Two frames are enough to finish its body, which must neither
    // raise the count nor log an error.
    w.machine.SetCurrentState(plain);
    w.Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

} // namespace
