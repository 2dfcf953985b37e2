/*
 * Registers small logging listeners with events, raises them and compares who was called and in
 * what order. A raise goes from the newest listener to the oldest; one that is removed or
 * destroyed before its turn is skipped, and one added meanwhile waits for the next raise. Events
 * know their listeners by address, so a listener's destruction takes it off the list and a copy
 * counts as a separate listener. An event can lose its last owner during its own raise and still
 * lasts until that raise is over. GenericGameEventListener joins through Subscribe, which needs
 * m_Event set beforehand.
 */
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Shared/GenericGameEventListener.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using RizevOderer::Core::AbstractGameEvent;
using RizevOderer::Core::GameEvent;
using RizevOderer::Core::GenericGameEventListener;
using RizevOderer::Core::IGameEventListener;
using RizevOderer::Gameplay::ItemPickedEvent;

namespace {

/// Writes its name into a shared log when called, then runs an optional action.
struct Named : IGameEventListener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> then;
    Named(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}
    void OnEventRaised() override {
        log->push_back(name);
        if (then) then();
    }
};

using Log = std::vector<std::string>;

// One arrangement tried over two raises: the change happens inside the first raise, and the second
// shows what it left behind.
struct RaiseCase {
    const char* what;
    /// Given the event and listeners A, B, C, D (registered in that order), sets up the case.
    std::function<void(GameEvent&, std::vector<std::unique_ptr<Named>>&)> arrange;
    // Names in call order. A listener missing from both lists was removed before its first turn;
    // one missing from the second list alone was called before it went.
    Log first;
    Log second;
};

TEST(GameEventRaise, ListenerChangesDuringARaise) {
    const RaiseCase cases[] = {
        {"newest first", [](GameEvent&, auto&) {}, {"D", "C", "B", "A"}, {"D", "C", "B", "A"}},
        {"D removes itself: the others are still called once",
         [](GameEvent& e, auto& l) { l[3]->then = [&e, d = l[3].get()] { e.RemoveListener(d); }; },
         {"D", "C", "B", "A"},
         {"C", "B", "A"}},
        {"B removes itself",
         [](GameEvent& e, auto& l) { l[1]->then = [&e, b = l[1].get()] { e.RemoveListener(b); }; },
         {"D", "C", "B", "A"},
         {"D", "C", "A"}},
        {"D removes A and B below it: no read past the end, none twice",
         [](GameEvent& e, auto& l) {
             // With the list at A, B, C, D, D is called first from index 3. Removing A and B
             // shrinks the list to C, D and moves C from index 2 to index 0, yet C must still get
             // its one call. A raise that just counted down from 3 would look at index 2, past the
             // new end.
             l[3]->then = [&e, a = l[0].get(), b = l[1].get()] {
                 e.RemoveListener(a);
                 e.RemoveListener(b);
             };
         },
         {"D", "C"},
         {"D", "C"}},
        {"C removes A, B and itself",
         [](GameEvent& e, auto& l) {
             // C runs second and takes out itself and both listeners still waiting. D, already
             // called, is the sole one left, so the first raise ends after C and the second calls
             // D alone.
             l[2]->then = [&e, a = l[0].get(), b = l[1].get(), c = l[2].get()] {
                 e.RemoveListener(a);
                 e.RemoveListener(b);
                 e.RemoveListener(c);
             };
         },
         {"D", "C"},
         {"D"}},
        {"B removes D, already called, and C, not yet called",
         [](GameEvent& e, auto& l) {
             // The action belongs to C, at index 2. It drops D, which has had its call, and C
             // itself, which is in the middle of its own; B and A below them keep their turns in
             // this raise.
             l[2]->then = [&e, c = l[2].get(), d = l[3].get()] {
                 e.RemoveListener(d);
                 e.RemoveListener(c);
             };
         },
         {"D", "C", "B", "A"},
         {"B", "A"}},
        {"A listener added during a raise waits for the next one",
         [](GameEvent& e, auto& l) {
             // The arranging function is not handed the log, so E borrows A's pointer to it. E is
             // built here but registered only when C runs. The pointers taken earlier stay valid
             // when the vector grows, because it moves the owning pointers and not the listeners
             // themselves.
             l.push_back(std::make_unique<Named>("E", *l[0]->log));
             // The action runs again in the second raise, when E is already registered and has
             // been called first. That repeated add must not bring a second E into the log.
             l[2]->then = [&e, late = l[4].get()] { e.AddListener(late); };
         },
         {"D", "C", "B", "A"},
         {"E", "D", "C", "B", "A"}},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the listeners, so it outlives them: locals end in reverse order, and a
        // listener's destruction takes it off an event that still exists.
        GameEvent e;
        Log log;
        std::vector<std::unique_ptr<Named>> l;
        for (const char* n : {"A", "B", "C", "D"})
            l.push_back(std::make_unique<Named>(n, log));
        // Registration order fixes the indices that the cases use: l[0] is A, the oldest, and l[3]
        // is D, the newest and first to be called.
        for (int i = 0; i < 4; ++i)
            e.AddListener(l[i].get());
        c.arrange(e, l);
        e.Raise();
        EXPECT_EQ(log, c.first);
        // Emptied so that the second raise is compared on its own. The actions stay set and run
        // again in it for listeners that are still registered.
        log.clear();
        e.Raise();
        EXPECT_EQ(log, c.second);
    }
}

TEST(GameEventListeners, AddTwiceKeepsOneAndRemovingAStrangerChangesNothing) {
    GameEvent e;
    Log log;
    Named a("A", log), b("B", log);
    e.AddListener(&a);
    // Neither the repeated add nor the null one below may raise the count, and removing b, which
    // was never added, must leave a in place. The count stays at 1 through all four calls.
    e.AddListener(&a);
    e.AddListener(nullptr);
    e.RemoveListener(&b);
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Raise();
    EXPECT_EQ(log, Log{"A"});
}

TEST(GameEventListeners, ADestroyedListenerIsDroppedAndNeverCalled) {
    GameEvent e;
    Log log;
    auto a = std::make_unique<Named>("A", log);
    auto b = std::make_unique<Named>("B", log);
    auto c = std::make_unique<Named>("C", log);
    e.AddListener(a.get());
    e.AddListener(b.get());
    e.AddListener(c.get());
    // No RemoveListener call is made: the listener's own destruction takes it off the list, and
    // the count goes from 3 to 2.
    b.reset();
    EXPECT_EQ(e.ListenerCount(), 2u);
    // C frees A in the middle of the raise (its owner went away): A is not called.
    c->then = [&a] { a.reset(); };
    // C is newest and runs first. It frees A, which was still waiting, so the log ends at C and C
    // alone stays registered.
    e.Raise();
    EXPECT_EQ(log, (Log{"C"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
    // A new listener that may sit at a freed one's address registers normally.
    auto d = std::make_unique<Named>("D", log);
    e.AddListener(d.get());
    EXPECT_EQ(e.ListenerCount(), 2u);
}

/// A component whose embedded listener holds the only reference to its event, and which destroys its own
/// object when the event is raised.
class LastOwner : public engine::Component {
  public:
    BR_COMPONENT(LastOwner)
    GenericGameEventListener listener;
    // Takes the reference by value and moves it on, so a caller that also moves its pointer in is
    // left holding none. The event has to be in place before Subscribe, which registers with it.
    void Hold(std::shared_ptr<AbstractGameEvent> e) {
        listener.m_Event = std::move(e);
        // Destroys the object that carries this component, and with it the listener and its
        // reference to the event, while the event is still calling its listeners.
        listener.EventHandler = [this] { engine::Object::DestroyImmediate(&gameObject()); };
        listener.Subscribe();
    }
};

TEST(GameEventLifetime, TheLastOwnerLettingGoDuringARaiseKeepsTheEventUntilTheRaiseHasReset) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<AbstractGameEvent>()> make;
    };
    const Case cases[] = {
        {"no payload", [] { return std::make_shared<GameEvent>(); }},
        {"a payload to reset", [] { return std::make_shared<ItemPickedEvent>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld w;
        std::shared_ptr<AbstractGameEvent> event = c.make();
        // Watches the event without keeping it alive, so the check after the raise can tell
        // whether it was freed.
        std::weak_ptr<AbstractGameEvent> alive = event;
        // The owning pointer is about to be moved away, so the test goes on through this plain
        // one. It may be used up to the end of Raise and not after.
        AbstractGameEvent* raw = event.get();
        Log log;
        Named older("older", log);
        // Registered before the owner's listener, with newer added after it, so the calls run
        // newer, owner, older. The owner thus lets go with one listener still to be called.
        raw->AddListener(&older);
        w.Make("Owner")->AddComponent<LastOwner>()->Hold(std::move(event));
        Named newer("newer", log);
        raw->AddListener(&newer);
        raw->Raise();
        EXPECT_EQ(log, (Log{"newer", "older"})) << "the listeners after the owner's are still called";
        EXPECT_TRUE(alive.expired()) << "freed once its raise is over";
    }
}

TEST(GameEventListeners, ACopyIsAnotherListener) {
    GameEvent e;
    Log log;
    Named a("A", log);
    e.AddListener(&a);
    {
        // The copy takes over the name and the log but not the registration: it has to be added
        // itself, and its end at the closing brace removes just its own entry.
        Named copy(a);
        EXPECT_FALSE(e.HasListener(&copy));
        e.AddListener(&copy);
        EXPECT_EQ(e.ListenerCount(), 2u);
    }
    EXPECT_EQ(e.ListenerCount(), 1u) << "the copy's end does not take the original with it";
}

TEST(ItemPicked, CountIsTheRaisersDuringTheRaiseAndMinusOneAfter) {
    ItemPickedEvent e;
    EXPECT_EQ(e.Count, -1);
    e.Count = 5;
    // With no listener registered, the raise still has to put Count back from 5 to -1.
    e.Raise();
    EXPECT_EQ(e.Count, -1) << "reset without listeners too";
    GenericGameEventListener listener;
    // The event is a local, so the shared pointer gets a deleter that does nothing; the default
    // one would delete an object on the stack.
    listener.m_Event = std::shared_ptr<AbstractGameEvent>(&e, [](AbstractGameEvent*) {});
    int seen = 0;
    // Copies Count while the raise is running, the one time the raiser's 3 can be seen; by the
    // time Raise returns it is -1 again.
    listener.EventHandler = [&] { seen = e.Count; };
    listener.Subscribe();
    e.Count = 3;
    e.Raise();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(e.Count, -1);
    listener.Unsubscribe();
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(GenericListener, WithoutHandlerAcceptsTheRaiseAndWithoutEventSaysSoOnce) {
    testing_support::TestWorld w;
    auto e = std::make_shared<GameEvent>();
    GenericGameEventListener listener;
    listener.m_Event = e;
    listener.Subscribe();
    // No EventHandler was set, so the call has nothing to run. It must neither fail nor log an
    // error, and the listener stays subscribed.
    e->Raise();
    EXPECT_EQ(e->ListenerCount(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty());

    GenericGameEventListener unset;
    unset.Subscribe();
    // Also finds m_Event empty, but the report has been made by Subscribe, so the log must still
    // hold a single line.
    unset.Unsubscribe();
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "GenericGameEventListener: m_Event is not set; the listener cannot subscribe");
}

TEST(GenericListener, DestroyedWithItsOwnerWhileSubscribedItIsNeverCalled) {
    auto e = std::make_shared<GameEvent>();
    int calls = 0;
    {
        // Ends at the closing brace without Unsubscribe while the event lives on. Its destruction
        // has to take it off the list, or the raise below would call into a dead object.
        GenericGameEventListener listener;
        listener.m_Event = e;
        listener.EventHandler = [&calls] { ++calls; };
        listener.Subscribe();
        e->Raise();
    }
    e->Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e->ListenerCount(), 0u);
}

} // namespace
