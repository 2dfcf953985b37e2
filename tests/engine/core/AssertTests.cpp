// The checks hold in optimised builds too: NDEBUG must not remove them.
#ifndef NDEBUG
#define NDEBUG
#endif

#include "tests/support/TestWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"

#include <memory>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Its routine suspends at once, which leaves something waiting to be resumed.
class Host : public Component {
  public:
    Routine Wait() { co_await NextFrame{}; }
};

TEST(AssertDeathTest, FiresEvenWithNdebugAndSaysWhy) {
    // The statement runs in a child process, so the failing check ends only that child; the text
    // is matched against its error output.
    EXPECT_DEATH(BR_ASSERT(1 + 1 == 3, "arithmetic is broken"), "Internal error: arithmetic is broken");
}

TEST(AssertDeathTest, ARefDereferencedAfterItsTargetDied) {
    TestWorld t;
    GameObject* go = t.Make("gone");
    Ref<GameObject> ref = go;
    EXPECT_EQ(ref->name(), "gone");
    Object::DestroyImmediate(go);
    EXPECT_DEATH((void)ref->name(), "Ref dereferenced after its target was destroyed");
    Ref<GameObject> never;
    // The text is a regular expression, hence the escaped brackets. A Ref that was never set gets
    // a message different from one whose target died.
    EXPECT_DEATH((void)(*never).name(), "empty Ref dereferenced \\(it was never set\\)");
}

TEST(AssertDeathTest, TheClocksWithoutARunningWorld) {
    // A world still running here would let the clocks be read, and nothing would die.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_DEATH((void)Time::time(), "clocks were read without a running World");
    EXPECT_DEATH((void)Time::deltaTime(), "clocks were read without a running World");
}

TEST(AssertDeathTest, ARoutineResumedAfterItsHostDied) {
    TestWorld t;
    Host* host = t.Make()->AddComponent<Host>();
    RoutineHandle h = host->StartCoroutine(host->Wait(), "Wait");
    // Make the state no call can reach: the host gone while its routine still waits.
    h.task().lock()->hostAnchor = std::make_shared<detail::Anchor>();
    // The component still exists; only the anchor its routine looks at was swapped for an empty
    // one.
    EXPECT_DEATH(t.RunFrames(1), "routine 'Wait' resumed after its host component died");
}

TEST(AssertDeathTest, WorldsEndInTheReverseOrderTheyBegan) {
    // The first world is ended while the second, begun after it, is still alive.
    EXPECT_DEATH(
        {
            auto first = std::make_unique<World>();
            World second;
            first.reset();
        },
        "worlds end in the reverse order they began");
}

} // namespace
