/*
 * Drives two components that turn engine notifications into event raises, and counts the raises
 * with a plain listener. The pause detector raises when focus is lost or a pause begins, keeps a
 * flag that follows the latest notification, and registers itself on waking so that it can be
 * looked up. The trigger component raises when an object tagged Player enters its volume, which is
 * tested by moving a body through a box frame by frame. Both have to cope with an event that was
 * not set: the detector logs one error as it is added, the trigger stays silent.
 */
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/EventSystem/TriggerEvent.h"
#include "tests/support/TestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using RizevOderer::Core::AppPauseDetector;
using RizevOderer::Core::GameEvent;
using RizevOderer::Core::IGameEventListener;
using RizevOderer::Core::TriggerEvent;

namespace {

struct Counter : IGameEventListener {
    int calls = 0;
    void OnEventRaised() override { ++calls; }
};

// One notification and the state expected after it. raisesAfter is a running total over the whole
// sequence, so a repeated number means that the step raised nothing.
struct Step {
    enum Kind { Focus, Pause } kind;
    bool value;
    int raisesAfter;
    bool pausedAfter;
};

TEST(AppPause, FocusAndPauseNotificationsRaiseOnlyWhenLeaving) {
    testing_support::TestWorld w;
    auto ev = std::make_shared<GameEvent>();
    Counter counter;
    ev->AddListener(&counter);
    auto* detector = w.Make("Detector")->AddComponent<AppPauseDetector>();
    detector->m_PauseEvent = ev;
    EXPECT_FALSE(detector->IsPaused());
    // Losing focus and being paused raise once each; coming back raises nothing.
    const Step steps[] = {
        {Step::Focus, false, 1, true}, {Step::Pause, true, 2, true}, {Step::Pause, false, 2, false},
        {Step::Focus, true, 2, false}, {Step::Pause, true, 3, true}, {Step::Focus, true, 3, false},
    };
    // The same detector goes through all the steps. The flag takes the latest notification as it
    // is and does not combine the two kinds: step three clears it though focus is still lost, and
    // the last step clears it though the pause from step five has not ended.
    for (const Step& s : steps) {
        if (s.kind == Step::Focus)
            w.world.NotifyFocus(s.value);
        else
            w.world.NotifyPause(s.value);
        EXPECT_EQ(counter.calls, s.raisesAfter);
        EXPECT_EQ(detector->IsPaused(), s.pausedAfter);
    }
}

TEST(AppPause, WithoutItsEventOneErrorLineAndTheNotificationsStillTrackThePause) {
    testing_support::TestWorld w;
    auto* go = w.Make("Detector");
    auto* detector = go->AddComponent<AppPauseDetector>();
    // Adding the component is enough to log the error. ASSERT rather than EXPECT, because the next
    // line reads element 0 and must not run on an empty list.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "AppPauseDetector on 'Detector': m_PauseEvent is not set");
    w.world.NotifyFocus(false);
    w.world.NotifyPause(true);
    EXPECT_TRUE(detector->IsPaused());
    // Both notifications would have raised the event. Without one they add no further error lines
    // and still move the flag.
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

// One kind of visitor and the raises expected from two passes through the volume.
struct TriggerCase {
    const char* tag;
    bool withEvent;
    int raises;
};

TEST(TriggerVolume, RaisesForEveryEntryOfThePlayerOnly) {
    // The last row is a player entering a volume whose event is not set: no raise, and no error
    // line either.
    const TriggerCase cases[] = {{"Player", true, 2}, {"Enemy", true, 0}, {"Player", false, 0}};
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.tag);
        testing_support::TestWorld w;
        auto ev = std::make_shared<GameEvent>();
        Counter counter;
        ev->AddListener(&counter);
        auto* volume = w.Make("Volume");
        volume->transform().SetPosition(engine::Vector3(0, 0, 5));
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Centred on z = 5 and 1 deep, the box is several steps of 0.2 thick. The body is
        // therefore inside for more than one frame, and the expected count shows that entering
        // raises, not staying.
        box->size = engine::Vector3(10, 2, 1);
        auto* trigger = volume->AddComponent<TriggerEvent>();
        if (c.withEvent) trigger->m_Event = ev;
        auto* body = w.Make("Body");
        body->SetTag(c.tag);
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // The test places the body by its transform, so gravity and forces must not move it.
        rb->isKinematic = true;
        rb->useGravity = false;
        body->AddComponent<engine::CapsuleCollider>();
        for (int lap = 0; lap < 2; ++lap) {
            // Puts the body back in front of the box, so the second lap is a new entry and the
            // total becomes 2. Each lap covers 60 * 0.2 = 12 units, well past the far side.
            body->transform().SetPosition(engine::Vector3(0, 0, 0));
            for (int i = 0; i < 60; ++i) {
                body->transform().SetPosition(body->transform().position() + engine::Vector3(0, 0, 0.2f));
                w.world.RunFrame(1.0f / 60.0f);
            }
        }
        EXPECT_EQ(counter.calls, c.raises);
        EXPECT_TRUE(engine::Log::Errors().empty());
    }
}

} // namespace

namespace {

TEST(AppPause, TheLatestDetectorWokenIsRegisteredUntilItIsDestroyed) {
    testing_support::TestWorld w;
    auto ev = std::make_shared<GameEvent>();
    EXPECT_EQ(AppPauseDetector::Registered(), nullptr);
    auto* first = w.Make("First")->AddComponent<AppPauseDetector>();
    first->m_PauseEvent = ev;
    EXPECT_EQ(AppPauseDetector::Registered(), first);
    auto* second = w.Make("Second")->AddComponent<AppPauseDetector>();
    second->m_PauseEvent = ev;
    // Waking replaces the earlier registration, although the first detector is still alive.
    EXPECT_EQ(AppPauseDetector::Registered(), second);
    // The first going leaves the second registered; the second going leaves none.
    w.world.DestroyImmediate(&first->gameObject());
    // A detector that goes may clear the registration only if it is the one registered; otherwise
    // the first one's end would hide the second.
    EXPECT_EQ(AppPauseDetector::Registered(), second);
    w.world.DestroyImmediate(&second->gameObject());
    EXPECT_EQ(AppPauseDetector::Registered(), nullptr);
}

} // namespace
