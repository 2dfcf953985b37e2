/*
 * Checks what is left once a machine, a loading state or a listener is destroyed in the middle of
 * its work. Components own the machine or the listener, so destroying their object or unloading
 * their scene has to stop the bodies, end the routines and empty the event's listener list. The
 * tests then keep raising the event and running frames to provoke late calls. An abandoned scene
 * load must neither report completion nor leave its scene behind, and the controller it shared has
 * to serve the next load.
 */
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/StateMachine/AbstractState.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/LoadSceneState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "game/Shared/GenericGameEventListener.h"
#include "tests/game/Core/FlowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RizevOderer::Core;

namespace {

/// A state that counts its visits and body frames, so that a call after its owner went would show.
class Counting : public AbstractState {
  public:
    // Keeps the address of the caller's counter, so the counter can be read after the states are
    // gone.
    explicit Counting(int& frames) : m_Frames(&frames) {}
    engine::Routine Execute() override {
        for (int i = 0; i < 3; ++i) {
            // Counted before the wait: the first count comes as the body starts, and a full visit
            // adds 3.
            ++*m_Frames;
            co_await engine::NextFrame{};
        }
    }

  private:
    int* m_Frames;
};

/// A component that owns a machine bouncing between two states on one event. The machine is declared
/// first, so the states go before it when the owner is freed.
class FlowOwner : public engine::Component {
  public:
    BR_COMPONENT(FlowOwner)
    StateMachine machine;
    std::vector<std::shared_ptr<IState>> states;
    std::shared_ptr<AbstractGameEvent> event;
    int* bodyFrames = nullptr;

    // Starts the machine as well as wiring it. Both states listen to the same event, so each raise
    // that the machine acts on sends it to the other state.
    void Build(std::shared_ptr<AbstractGameEvent> e, int& frames) {
        event = std::move(e);
        auto a = std::make_shared<Counting>(frames);
        auto b = std::make_shared<Counting>(frames);
        a->AddLink(std::make_shared<EventLink>(event, b));
        b->AddLink(std::make_shared<EventLink>(event, a));
        states = {a, b};
        machine.Run(a);
        // The machine's loop enables the links of states it arrives in, but not those of the first
        // one. Without this call the machine would stay in the first state whatever is raised.
        a->EnableLinks();
    }
};

TEST(MachineOwnership, DestroyingTheOwnerMidLoopStopsEverythingItStarted) {
    for (int destroyAt : {1, 2, 5, 8}) {
        SCOPED_TRACE(destroyAt);
        flow_tests::FlowWorld w;
        auto event = std::make_shared<GameEvent>();
        int frames = 0;
        engine::GameObject* go = w.Make("Owner");
        auto* owner = go->AddComponent<FlowOwner>();
        owner->Build(event, frames);
        for (int f = 0; f < destroyAt; ++f) {
            // Raised on even frames, which puts 1, 1, 3 and 4 raises before destructions at 1, 2,
            // 5 and 8. The owner is thus caught at different points of the cycle.
            if (f % 2 == 0) event->Raise();
            w.RunFrames(1);
        }
        engine::Object::Destroy(go);
        // Destroy takes effect with the frame, in which a body may still run, so the count to
        // compare with is taken after it.
        w.RunFrames(1);
        int framesWhenGone = frames;
        for (int f = 0; f < 10; ++f) {
            // A listener or a routine that had outlived the owner would move the machine on here,
            // and its body would raise the count.
            event->Raise();
            w.RunFrames(1);
        }
        EXPECT_EQ(frames, framesWhenGone) << "no body ran after the owner went";
        EXPECT_EQ(event->ListenerCount(), 0u);
        EXPECT_EQ(w.world.runningRoutineCount(), 0u);
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

TEST(MachineOwnership, ASingleLoadThatUnloadsTheOwnersSceneStopsTheMachineButNotTheHost) {
    flow_tests::FlowWorld w;
    w.WriteScene("Next");
    engine::Scene& level = w.world.CreateScene("Level");
    w.world.SetActiveScene(level);
    auto event = std::make_shared<GameEvent>();
    int frames = 0;
    w.Make("Owner")->AddComponent<FlowOwner>()->Build(event, frames);
    w.RunFrames(2);
    event->Raise();
    w.RunFrames(1);
    EXPECT_EQ(event->ListenerCount(), 1u) << "the second state listens";
    // The owner lives in Level, which this single load removes, so the machine ends through the
    // unload and not through a Destroy call. The object that hosts the routines has to stay, since
    // later flows run on it.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Next").IsValid());
    w.RunFrames(3);
    event->Raise();
    w.RunFrames(3);
    EXPECT_EQ(w.world.runningRoutineCount(), 0u);
    EXPECT_EQ(event->ListenerCount(), 0u);
    EXPECT_NE(engine::GameObject::Find("Coroutines"), nullptr) << "the host survives scene loads";
}

TEST(MachineOwnership, AMachineFreedWhileItsStateLoadsLeavesNoSceneBehind) {
    struct Case {
        const char* what;
        // Loads LevelA first, so the next load has a level to unload. That takes a frame more,
        // which is why the same point in the load comes one frame later in these cases.
        bool levelLoaded;
        /// Frames the load runs before its machine is freed, and from then to the next load.
        int framesBeforeFree;
        int framesBeforeNext;
    };
    const Case cases[] = {
        {"freed before the load is applied", false, 0, 3},
        {"freed once the scene arrived, before the state saw it", false, 1, 3},
        {"freed while the last level unloads", true, 1, 3},
        {"freed once the scene arrived, after an unload", true, 2, 3},
        {"the next load starts in the frame the machine is freed", false, 0, 0},
        {"the next load starts once the scene arrived", true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow_tests::FlowWorld w;
        w.WriteScene("LevelA");
        w.WriteScene("LevelB");
        engine::Scene& boot = w.world.CreateScene("Boot");
        w.world.SetActiveScene(boot);
        // Leaves out the scene that holds the objects kept across loads, so the list has just the
        // boot scene and the levels.
        auto loaded = [&w] {
            std::vector<std::string> out;
            for (auto& n : w.SceneNames())
                if (n != "DontDestroyOnLoad") out.push_back(n);
            return out;
        };
        // Shared by the abandoned load and the next one. Whatever the first left half done in it
        // must not disturb the second.
        auto controller = std::make_shared<SceneController>(engine::SceneHandle(boot.handle()));
        if (c.levelLoaded) {
            ASSERT_TRUE(w.RunToEnd(controller->LoadScene("LevelA")));
        }
        int completed = 0;
        {
            // Held by this block and by the machine. Both end at the closing brace, which abandons
            // the load at the point the case asks for.
            auto load = std::make_shared<LoadSceneState>(controller, "LevelB", [&completed] { ++completed; });
            auto machine = std::make_unique<StateMachine>();
            machine->Run(load);
            EXPECT_EQ(w.world.runningRoutineCount(), 3u);
            w.RunFrames(c.framesBeforeFree);
        }
        EXPECT_EQ(completed, 0);
        // With 0 the next load begins before any frame could clean up after the first. Both load
        // LevelB, so a leftover would show as a second LevelB in the list.
        w.RunFrames(c.framesBeforeNext);
        int nextCompleted = 0;
        auto next = std::make_shared<LoadSceneState>(controller, "LevelB", [&nextCompleted] { ++nextCompleted; });
        StateMachine machine;
        machine.Run(next);
        w.RunFrames(4);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(nextCompleted, 1);
        EXPECT_EQ(loaded(), (std::vector<std::string>{"Boot", "LevelB"})) << "one level beside the persistent scene";
        // The controller must point at the scene that stayed and not at one from the abandoned
        // load.
        EXPECT_EQ(controller->LastScene(), engine::SceneManager::GetSceneByName("LevelB"));
        EXPECT_EQ(engine::SceneManager::GetActiveScene(), controller->LastScene());
        EXPECT_EQ(w.world.runningRoutineCount(), 1u) << "the second machine's loop";
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

/// A component that listens to an event through an embedded record.
class Listening : public engine::Component {
  public:
    BR_COMPONENT(Listening)
    GenericGameEventListener listener;
    int calls = 0;
    // The handler captures this component, and that is sound because the listener is its member
    // and ends with it, which also takes it off the event.
    void Listen(std::shared_ptr<AbstractGameEvent> e) {
        listener.m_Event = std::move(e);
        listener.EventHandler = [this] { ++calls; };
        listener.Subscribe();
    }
};

TEST(ListenerOwnership, AListenerDestroyedDuringARaiseIsNotCalled) {
    flow_tests::FlowWorld w;
    auto event = std::make_shared<GameEvent>();
    engine::GameObject* victimObject = w.Make("Victim");
    auto* victim = victimObject->AddComponent<Listening>();
    victim->Listen(event);
    auto* keeper = w.Make("Keeper")->AddComponent<Listening>();
    keeper->Listen(event);
    // Subscribed last and therefore called first, followed by keeper and then victim. The victim
    // is destroyed before its turn, while keeper's call must still come.
    GenericGameEventListener killer;
    killer.m_Event = event;
    killer.EventHandler = [&] { engine::Object::DestroyImmediate(victimObject); };
    killer.Subscribe();
    event->Raise();
    EXPECT_EQ(keeper->calls, 1);
    EXPECT_EQ(event->ListenerCount(), 2u);
    // Taken off before the second raise, because its handler would destroy victimObject again, and
    // that object is already gone.
    killer.Unsubscribe();
    event->Raise();
    EXPECT_EQ(keeper->calls, 2);
}

} // namespace
