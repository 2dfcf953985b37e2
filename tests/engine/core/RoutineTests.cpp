#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"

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
    Routine WaitFor(RoutineHandle other) {
        co_await other;
        steps.push_back("after-other");
    }
    Routine StopsItself() {
        steps.push_back("a");
        StopAllCoroutines();
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine DestroysHost() {
        co_await NextFrame{};
        steps.push_back("destroying");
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
    t.RunFrames(4, 0.02f);
    EXPECT_EQ(host->steps.size(), 1u);
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondsWaitsForTheNextFrame) {
    host->StartCoroutine(host->Steps(0.0f));
    EXPECT_EQ(host->steps.size(), 1u);
    t.RunFrames(1);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletion) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    t.RunFrames(3, 0.02f);
    EXPECT_EQ(host->steps.back(), "outer-end");
}

TEST_F(RoutineTest, WaitingOnAnotherRoutine) {
    RoutineHandle first = host->StartCoroutine(host->Steps(0.05f));
    host->StartCoroutine(host->WaitFor(first));
    t.RunFrames(2, 0.02f);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "after-other"), 0);
    t.RunFrames(5, 0.02f);
    EXPECT_EQ(host->steps.back(), "after-other");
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
    EXPECT_EQ(host->steps.size(), 1u);
    // Disabling only the component keeps them running.
    RoutineHandle h2 = host->StartCoroutine(host->Steps(0.02f));
    host->SetEnabled(false);
    t.RunFrames(3, 0.02f);
    EXPECT_FALSE(h2.IsRunning());
    EXPECT_EQ(host->steps.size(), 4u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    host->gameObject().SetActive(false);
    RoutineHandle h = host->StartCoroutine(host->Steps(0.1f));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->steps.empty());
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST(FixedSteps, CountsForFrameTimes) {
    struct Case {
        float dt;
        int frames;
        int steps;
    };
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
    EXPECT_EQ(r.Range(5, 2), 5);
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.NextU32(), b.NextU32());
}

} // namespace
