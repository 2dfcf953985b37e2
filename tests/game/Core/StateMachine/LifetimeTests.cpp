/*
 * Runs state machines whose states interfere with them: a state destroys the machine's owner, or
 * sets another current state from its own Enter or body. Scripted states log entry, body,
 * completion and exit, so the log shows where a run was cut off. A state that is entered is also
 * exited, by a link, by a replacement or by the machine's end, but a body that was cut off logs no
 * completion. Owned states must be released and their routines and event listeners gone, and a
 * machine destroyed in a pause must give time its normal speed back.
 */
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/PauseState.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "tests/game/Core/FlowFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RizevOderer::Core;

namespace {

using Log = std::vector<std::string>;

/// A state that writes what happens to it and runs an action on entry or in its body's first step.
class Scripted : public AbstractState {
  public:
    // frames is the number of frames the body waits before it logs "done". The log is kept as a
    // pointer, so it has to outlive the state.
    Scripted(std::string name, Log& log, int frames = 1) : m_Log(&log), m_Frames(frames) { SetName(std::move(name)); }
    std::function<void()> onEnter;
    std::function<void()> onFirstStep;
    std::function<void()> onSecondStep;

    void Enter() override {
        // Logged before the action runs, so the entry is on record even when the action ends the
        // machine.
        m_Log->push_back("enter " + Name());
        if (onEnter) onEnter();
    }
    engine::Routine Execute() override {
        m_Log->push_back("body " + Name());
        // Runs before the first wait, in the same call that starts the body.
        if (onFirstStep) onFirstStep();
        for (int i = 0; i < m_Frames; ++i) {
            co_await engine::NextFrame{};
            // After the first wait, so one frame into the body. With frames = 3 there are two more
            // waits to come, and a machine ended here must not reach "done".
            if (i == 0 && onSecondStep) onSecondStep();
        }
        m_Log->push_back("done " + Name());
    }
    void Exit() override { m_Log->push_back("exit " + Name()); }

  private:
    Log* m_Log;
    int m_Frames;
};

/// Owns a machine and its states, as a flow's component does; the states may be freed with it.
class MachineOwner : public engine::Component {
  public:
    BR_COMPONENT(MachineOwner)
    StateMachine machine;
    std::vector<std::shared_ptr<IState>> states;
};

// Gives "(none)" for a null pointer, and also for a state that does not derive from AbstractState,
// since the cast then yields null.
std::string NameOf(const std::shared_ptr<IState>& s) {
    auto a = std::dynamic_pointer_cast<AbstractState>(s);
    return a ? a->Name() : "(none)";
}

TEST(MachineLifetime, AStateThatDestroysTheMachinesOwnerAtOnceEndsTheMachineThere) {
    enum class How { DestroyImmediate, SingleLoad };
    enum class Where { Enter, FirstBodyStep, SecondBodyStep };
    struct Case {
        const char* what;
        How how;
        Where where;
        bool throughALink;
    };
    const Case cases[] = {
        {"immediate destroy in the first state's Enter", How::DestroyImmediate, Where::Enter, false},
        {"immediate destroy in Enter, reached by a link", How::DestroyImmediate, Where::Enter, true},
        {"single load in the first state's Enter", How::SingleLoad, Where::Enter, false},
        {"single load in Enter, reached by a link", How::SingleLoad, Where::Enter, true},
        {"immediate destroy in the body's first step", How::DestroyImmediate, Where::FirstBodyStep, false},
        {"single load in the body's first step, reached by a link", How::SingleLoad, Where::FirstBodyStep, true},
        {"immediate destroy in the body's second step, reached by a link", How::DestroyImmediate, Where::SecondBodyStep,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow_tests::FlowWorld w;
        w.WriteScene("Next");
        // The owner is created with this scene active and so belongs to it. The single load of
        // Next unloads it and the owner along with it.
        engine::Scene& level = w.world.CreateScene("Level");
        w.world.SetActiveScene(level);
        Log log;
        auto event = std::make_shared<GameEvent>();
        engine::GameObject* go = w.Make("Owner");
        auto* owner = go->AddComponent<MachineOwner>();
        auto first = std::make_shared<Scripted>("First", log);
        // Three frames long, so the body is still waiting when the second step ends the machine.
        auto ending = std::make_shared<Scripted>("Ending", log, 3);
        auto after = std::make_shared<Scripted>("After", log);
        first->AddLink(std::make_shared<Link>(ending));
        // Leads on to After, but only through the event. The raise near the end would bring After
        // into the log if this link were still listening.
        ending->AddLink(std::make_shared<EventLink>(event, after));
        // Takes the object pointer and the kind of ending by value, because it is stored in a
        // state and called later, from inside the running machine.
        auto end = [go, how = c.how] {
            if (how == How::DestroyImmediate)
                engine::Object::DestroyImmediate(go);
            else
                ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Next").IsValid());
        };
        (c.where == Where::Enter           ? ending->onEnter
         : c.where == Where::FirstBodyStep ? ending->onFirstStep
                                           : ending->onSecondStep) = end;
        owner->states = {first, ending, after};
        std::weak_ptr<IState> endingAlive = ending;
        std::shared_ptr<IState> start = c.throughALink ? std::shared_ptr<IState>(first) : ending;
        // The test gives up its own references, leaving the owner's list to keep the states alive.
        // Without this the weak pointer could not expire and the check on it would prove nothing.
        first.reset();
        ending.reset();
        after.reset();
        owner->machine.Run(start);
        start.reset();
        // Enough for the longest path: one frame for First to finish, one more for Ending's second
        // step, and some to spare in which a surviving routine would go on logging.
        w.RunFrames(4);
        event->Raise();
        w.RunFrames(2);

        Log expected = c.throughALink ? Log{"enter First", "body First", "done First", "exit First"} : Log{};
        expected.push_back("enter Ending");
        // An ending in Enter stops the machine before the body starts. In the other cases the body
        // has logged its start, but "done Ending" is not expected in any of them.
        if (c.where != Where::Enter) expected.push_back("body Ending");
        // Entered and not left by a link: the machine's end exits it.
        expected.push_back("exit Ending");
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(endingAlive.expired()) << "freed with its owner, once nothing of the machine runs";
        EXPECT_EQ(w.world.runningRoutineCount(), 0u);
        EXPECT_EQ(event->ListenerCount(), 0u);
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

// Members are destroyed in reverse order and before the base: the machine goes first, while the
// log its states write to and the world that runs its routines still exist.
struct MachineWorld : testing_support::TestWorld {
    Log log;
    StateMachine machine;
    std::shared_ptr<Scripted> Make(const std::string& name, int frames = 1) {
        return std::make_shared<Scripted>(name, log, frames);
    }
};

TEST(MachineReentry, SetCurrentStateFromAnEnterRunsTheNewBodyOnceAndTheMachineFollowsIt) {
    for (bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "reached by a link" : "the first state");
        MachineWorld w;
        auto event = std::make_shared<GameEvent>();
        auto first = w.Make("First");
        auto redirect = w.Make("Redirect");
        auto target = w.Make("Target", 2);
        auto after = w.Make("After");
        first->AddLink(std::make_shared<Link>(redirect));
        target->AddLink(std::make_shared<EventLink>(event, after));
        // Switches state while the machine is still entering Redirect. Redirect must be exited
        // without its body running, and Target's body must start once, not a second time when the
        // outer entry resumes.
        redirect->onEnter = [&w, target] { w.machine.SetCurrentState(target); };
        w.machine.Run(throughALink ? std::shared_ptr<IState>(first) : redirect);
        // More than the three frames needed, one for First and two for Target, so Target has
        // finished and the machine stands in it when the event is raised.
        w.RunFrames(5);
        EXPECT_EQ(NameOf(w.machine.CurrentState()), "Target");
        event->Raise();
        w.RunFrames(1);

        Log expected = throughALink ? Log{"enter First", "body First", "done First", "exit First"} : Log{};
        for (const char* line : {"enter Redirect", "exit Redirect", "enter Target", "body Target", "done Target"})
            expected.push_back(line);
        // The loop enables the links of the state it ended in; the first state's links are its owner's to enable.
        if (throughALink)
            for (const char* line : {"exit Target", "enter After", "body After"})
                expected.push_back(line);
        EXPECT_EQ(w.log, expected);
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

TEST(MachineReentry, SetCurrentStateFromABodysFirstStepEndsThatBodyAndTheMachineWatchesTheNewOne) {
    MachineWorld w;
    auto leaving = w.Make("Leaving", 1);
    auto target = w.Make("Target", 3);
    auto after = w.Make("After");
    target->AddLink(std::make_shared<Link>(after));
    // Both states lead to After. If the machine took Leaving's cut-off body for a finished one, it
    // would follow this link and After would show up while Target is still running.
    leaving->AddLink(std::make_shared<Link>(after));
    // The call comes from inside the body that it ends. "exit Leaving" follows "body Leaving"
    // directly, and "done Leaving" does not appear.
    leaving->onFirstStep = [&w, target] { w.machine.SetCurrentState(target); };
    w.machine.Run(leaving);
    // Target waits three frames, so it is current before each of these three; the last one
    // finishes it and moves the machine on to After within the same frame.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(NameOf(w.machine.CurrentState()), "Target") << "its body still runs";
        w.RunFrames(1);
    }
    EXPECT_EQ(NameOf(w.machine.CurrentState()), "After");
    EXPECT_EQ(w.log, (Log{"enter Leaving", "body Leaving", "exit Leaving", "enter Target", "body Target", "done Target",
                          "exit Target", "enter After", "body After"}));
    EXPECT_EQ(w.world.runningRoutineCount(), 3u) << "the loop, After's body and the Play waiting on it";
}

TEST(MachineLifetime, AMachineDestroyedInAPauseStateGivesTimeBack) {
    struct Case {
        const char* what;
        // With 0 no frame runs between the start and the destruction, so the pause is caught with
        // its body still open.
        int framesInPause;
        bool immediate;
    };
    const Case cases[] = {
        {"while the pause's body runs, destroyed at the end of the frame", 0, false},
        {"while the pause waits on its links", 3, false},
        {"destroyed at once, waiting on its links", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow_tests::FlowWorld w;
        auto event = std::make_shared<GameEvent>();
        engine::GameObject* go = w.Make("Owner");
        auto* owner = go->AddComponent<MachineOwner>();
        auto pause = std::make_shared<PauseState>();
        auto playing = std::make_shared<Scripted>("Playing", w.log);
        pause->AddLink(std::make_shared<EventLink>(event, playing));
        owner->states = {pause, playing};
        owner->machine.Run(pause);
        w.RunFrames(c.framesInPause);
        // Confirms that the pause has stopped time; otherwise the final check for 1 could pass
        // without anything having been given back.
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        if (c.immediate)
            engine::Object::DestroyImmediate(go);
        else
            engine::Object::Destroy(go);
        // Carries out the deferred destruction. The immediate case has already happened and just
        // gets a frame in which leftovers would run.
        w.RunFrames(1);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(w.world.runningRoutineCount(), 0u);
    }
}

} // namespace
