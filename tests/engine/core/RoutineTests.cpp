/*
 * Tests routines hosted by a component: how long each kind of wait lasts, and how a routine ends
 * by finishing, by being stopped, or with its object. Host's routines write to steps as they
 * advance; the tests start them with StartCoroutine, run frames of known length and read steps and
 * the handles. A routine runs up to its first real wait inside StartCoroutine, so entries can
 * appear before any frame has run. Fixed steps and the random source are tested at the end.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"

#include <span>
#include <type_traits>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

class Host : public Component {
  public:
    std::vector<std::string> steps;
    Routine Steps(float wait) {
        steps.push_back("first");
        co_await WaitForSeconds{wait};
        steps.push_back("second");
        co_await NextFrame{};
        steps.push_back("third");
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await WaitForSeconds{0.05f};
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        co_await Inner();
        steps.push_back("outer-end");
    }
    // Takes the handle by value, so the caller has to move it in, and the routine itself owns it
    // while it waits.
    Routine WaitFor(RoutineHandle other) {
        co_await other;
        steps.push_back("after-other");
    }
    bool flag = false;
    // Counts how often a predicate is asked. Tests that start a second routine set it back first.
    int asked = 0;
    Routine UntilFlag() {
        // Captures enough to live on the heap, so that a predicate freed twice shows under ASan.
        std::string what = "flag";
        int* count = &asked;
        // The string lives in the coroutine's frame and not on the stack, so the reference to it
        // stays good while the routine is suspended.
        co_await WaitUntil{[this, &what, count] {
            ++*count;
            return flag && what == "flag";
        }};
        steps.push_back(what);
    }
    Routine Sleep(float seconds) { co_await WaitForSeconds{seconds}; }
    // References, because handles cannot be copied. The caller keeps its handles and can still
    // stop one of the routines.
    Routine AllOf(const RoutineHandle& a, const RoutineHandle& b) {
        co_await WaitForAll{a, b};
        steps.push_back("all");
    }
    Routine AnyOf(const RoutineHandle& a, const RoutineHandle& b) {
        co_await WaitForAny{a, b};
        steps.push_back("any");
    }
    Routine AllOfList(const std::vector<RoutineHandle>& list) {
        co_await WaitForAll{std::span<const RoutineHandle>(list)};
        steps.push_back("all-of-list");
    }
    Routine NoneToWaitFor() {
        co_await WaitForAll{};
        co_await WaitForAny{};
        steps.push_back("none");
    }
    Routine PredicateStopsItsRoutine() {
        // Asked in the routine pass (not at the start, where stopping takes effect at the next wait).
        co_await WaitUntil{[this] {
            // The first question is asked inside StartCoroutine and answers false, so that the
            // routine really waits. The second comes in a frame's pass, stops the routine from
            // within its own predicate and answers true, which must not make it go on.
            if (asked++ == 0) return false;
            StopAllCoroutines();
            return true;
        }};
        steps.push_back("never");
    }
    Routine StopsItself() {
        steps.push_back("a");
        // The routine is running at this moment, so the code goes on to the next wait and ends
        // there.
        StopAllCoroutines();
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine DestroysHost() {
        co_await NextFrame{};
        steps.push_back("destroying");
        // The host lives on to the end of this frame, so the routine can reach its next wait, from
        // which it is never resumed.
        Object::Destroy(&gameObject());
        co_await NextFrame{};
        steps.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    TestWorld t;
    Host* host = nullptr;
    RoutineTest() { host = t.Make("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsScaledSeconds) {
    RoutineHandle h = host->StartCoroutine(host->Steps(0.1f));
    EXPECT_EQ(host->steps, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    t.RunFrames(5, 0.02f); // 0.1 s exactly
    EXPECT_EQ(host->steps.size(), 2u);
    // The wait of 0.1 s ended in the fifth frame. NextFrame holds the last step back to the sixth.
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(host->steps.size(), 3u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, SecondsDoNotPassWhileTimeScaleIsZero) {
    host->StartCoroutine(host->Steps(0.1f));
    t.world.SetTimeScale(0.0f);
    t.RunFrames(100, 0.02f);
    EXPECT_EQ(host->steps.size(), 1u);
    EXPECT_EQ(Time::time(), 0.0f);
    t.world.SetTimeScale(1.0f);
    // Four frames make 0.08 s, still short of 0.1 s; the fifth completes it. The hundred frames at
    // scale zero have added nothing.
    t.RunFrames(4, 0.02f);
    EXPECT_EQ(host->steps.size(), 1u);
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondsWaitsForTheNextFrame) {
    host->StartCoroutine(host->Steps(0.0f));
    EXPECT_EQ(host->steps.size(), 1u);
    t.RunFrames(1);
    // Even a wait of zero seconds suspends: the second step comes in the next frame, not inside
    // StartCoroutine.
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletion) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // The inner wait of 0.05 s ends in the third frame, at 0.06 s, and the outer routine goes on
    // in that same frame.
    t.RunFrames(3, 0.02f);
    EXPECT_EQ(host->steps.back(), "outer-end");
}

TEST_F(RoutineTest, WaitingOnAnotherRoutine) {
    RoutineHandle first = host->StartCoroutine(host->Steps(0.05f));
    host->StartCoroutine(host->WaitFor(std::move(first)));
    // At 0.04 s the first routine is still in its wait of 0.05 s. It ends one frame after that
    // wait, well within the five frames that follow.
    t.RunFrames(2, 0.02f);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "after-other"), 0);
    t.RunFrames(5, 0.02f);
    EXPECT_EQ(host->steps.back(), "after-other");
}

TEST_F(RoutineTest, WaitUntilAsksOncePerFrameAndGoesOnWhenItHolds) {
    host->flag = true;
    host->StartCoroutine(host->UntilFlag());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"flag"})) << "a predicate that holds does not wait";
    EXPECT_EQ(host->asked, 1);

    host->flag = false;
    host->asked = 0;
    host->StartCoroutine(host->UntilFlag());
    t.RunFrames(3);
    // One question inside StartCoroutine and one in each of the three frames make four.
    EXPECT_EQ(host->asked, 4) << "once at the start, then once a frame";
    host->flag = true;
    EXPECT_EQ(host->steps.size(), 1u);
    t.RunFrames(1);
    EXPECT_EQ(host->steps.size(), 2u);
    EXPECT_EQ(host->asked, 5);
    t.RunFrames(2);
    EXPECT_EQ(host->asked, 5) << "no more questions once it went on";
}

TEST_F(RoutineTest, WaitForAllAndAnyOfSeveralRoutines) {
    struct Case {
        bool all;
        float shortWait;
        bool stopLongOne;
        int framesUntilDone; // of 0.02 s
    };
    // Frames of 0.02 s: the short one ends in the second frame's routine pass, the long one in the
    // fifth; the waiter comes later in the pass and goes on in the same frame. A stopped one counts as ended.
    const Case cases[] = {
        {true, 0.04f, false, 5}, {false, 0.04f, false, 2}, {true, 0.04f, true, 2}, {false, 0.1f, true, 1}};
    for (const Case& c : cases) {
        TestWorld w;
        Host* h = w.Make()->AddComponent<Host>();
        RoutineHandle shortOne = h->StartCoroutine(h->Sleep(c.shortWait));
        RoutineHandle longOne = h->StartCoroutine(h->Sleep(0.1f));
        h->StartCoroutine(c.all ? h->AllOf(shortOne, longOne) : h->AnyOf(shortOne, longOne));
        if (c.stopLongOne) h->StopCoroutine(longOne);
        int frames = 0;
        // The limit keeps a waiter that never goes on from hanging the test; the frame count then
        // fails the comparison.
        while (h->steps.empty() && frames < 20) {
            w.RunFrames(1, 0.02f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << (c.all ? "all" : "any") << " stop " << c.stopLongOne;
    }
}

TEST_F(RoutineTest, WaitingForAListOrForNothing) {
    std::vector<RoutineHandle> list;
    list.push_back(host->StartCoroutine(host->Sleep(0.02f)));
    list.push_back(host->StartCoroutine(host->Sleep(0.06f)));
    host->StartCoroutine(host->AllOfList(list));
    // After 0.04 s the first routine has ended but the one of 0.06 s has not, so the list still
    // waits.
    t.RunFrames(2, 0.02f);
    EXPECT_TRUE(host->steps.empty());
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"all-of-list"}));
    host->StartCoroutine(host->NoneToWaitFor());
    // Empty waits do not suspend, so the routine has run to its end before StartCoroutine returns.
    EXPECT_EQ(host->steps.back(), "none");
}

TEST_F(RoutineTest, APredicateThatStopsItsRoutineEndsIt) {
    host->StartCoroutine(host->PredicateStopsItsRoutine());
    t.RunFrames(2);
    EXPECT_TRUE(host->steps.empty());
    EXPECT_EQ(t.world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, HandlesMoveButDoNotCopy) {
    static_assert(!std::is_copy_constructible_v<RoutineHandle> && !std::is_copy_assignable_v<RoutineHandle>);
    RoutineHandle a = host->StartCoroutine(host->Steps(0.1f));
    RoutineHandle b = std::move(a);
    EXPECT_FALSE(a.IsRunning()); // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_TRUE(b.IsRunning());
    // The routine now belongs to b, so it is stopped through b.
    host->StopCoroutine(b);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineHandle h = host->StartCoroutine(host->Steps(0.02f));
    host->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    t.RunFrames(10, 0.02f);
    EXPECT_EQ(host->steps.size(), 1u);
    host->StartCoroutine(host->StopsItself());
    t.RunFrames(3);
    EXPECT_EQ(host->steps.back(), "a");
}

TEST_F(RoutineTest, RoutineEndsWithItsHost) {
    host->StartCoroutine(host->DestroysHost());
    // Turns false when the host is destroyed, which the fixture's raw pointer could not show.
    Ref<Host> ref = host;
    t.RunFrames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(t.world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutines) {
    RoutineHandle h = host->StartCoroutine(host->Steps(0.02f));
    host->gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->gameObject().SetActive(true);
    t.RunFrames(5, 0.02f);
    // Deactivation ends the routine for good. Activating the object again does not resume it, so
    // only the first step is there.
    EXPECT_EQ(host->steps.size(), 1u);
    // Disabling only the component keeps them running.
    RoutineHandle h2 = host->StartCoroutine(host->Steps(0.02f));
    host->SetEnabled(false);
    t.RunFrames(3, 0.02f);
    EXPECT_FALSE(h2.IsRunning());
    // One step from the stopped routine and all three from the second, which finished although its
    // component was disabled.
    EXPECT_EQ(host->steps.size(), 4u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    host->gameObject().SetActive(false);
    RoutineHandle h = host->StartCoroutine(host->Steps(0.1f));
    EXPECT_FALSE(h.IsRunning());
    // Calling Steps only creates the routine. Its first step would run in StartCoroutine, which
    // refuses on an inactive object and logs an error.
    EXPECT_TRUE(host->steps.empty());
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST(FixedSteps, CountsForFrameTimes) {
    struct Case {
        float dt;
        int frames;
        int steps;
    };
    // The count is the total time divided by a step of 0.02 s. Short frames add up, so ten of 0.01
    // s give 5 steps, and a long frame takes several at once, so a single one of 0.3 s gives 15.
    const Case cases[] = {{0.02f, 10, 10}, {0.01f, 10, 5}, {0.05f, 4, 10}, {1.0f / 60.0f, 60, 50}, {0.3f, 1, 15}};
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    for (const Case& c : cases) {
        TestWorld t;
        Counter* counter = t.Make()->AddComponent<Counter>();
        t.RunFrames(c.frames, c.dt);
        EXPECT_EQ(counter->n, c.steps) << "dt " << c.dt;
    }
    TestWorld t;
    Counter* counter = t.Make()->AddComponent<Counter>();
    // Scale zero stops the fixed steps, while the frame count and the unscaled time go on: ten
    // frames of 0.02 s make 0.2 s.
    t.world.SetTimeScale(0.0f);
    t.RunFrames(10, 0.02f);
    EXPECT_EQ(counter->n, 0);
    EXPECT_EQ(t.world.frameCount(), 10);
    EXPECT_NEAR(t.world.unscaledTime(), 0.2, 1e-6);
}

TEST(RandomSource, BoundsAndDeterminism) {
    RandomSource r(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is left out for integers, so the values are 3 to 6 and both ends must
        // turn up. The float version below may return its upper bound.
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        Vector3 d = r.OnUnitSphere();
        ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives the first argument back.
    EXPECT_EQ(r.Range(5, 2), 5);
    // The same seed must give the same sequence, number for number.
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.NextU32(), b.NextU32());
}

} // namespace
