/*
 * Checks the TouchTracker alone, with no world and no SDL. Events are queued as they come and take
 * effect at Advance(), which stands for one frame, after which touches() holds the list for that
 * frame. The tests follow how several events of one frame are merged or put off, how ids are given
 * and freed, and which events are ignored.
 */
#include "engine/input/TouchTracker.h"

#include <gtest/gtest.h>

using engine::Touch;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::TouchSource;
using engine::TouchTracker;
using engine::Vector2;

namespace {

// Builds a finger source on device 1. Events with the same id here belong to the same finger,
// whatever fingerId the tracker gives it.
TouchSource Src(int id) { return {TouchSource::Origin::Finger, 1, id}; }
TouchEvent Ev(int id, TouchEvent::Kind kind, float x, float y) { return {Src(id), kind, {x, y}, -1}; }
constexpr auto Down = TouchEvent::Kind::Down;
constexpr auto Move = TouchEvent::Kind::Move;
constexpr auto Up = TouchEvent::Kind::Up;
constexpr auto Cancel = TouchEvent::Kind::Cancel;

TEST(TouchTracker, TouchLivesFromBeganThroughEndedAndLeavesTheFrameAfter) {
    TouchTracker t;
    t.Queue(Ev(5, Down, 10, 20));
    t.Advance();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    // The source id 5 is not passed on; the first touch gets the lowest free id, 0.
    EXPECT_EQ(t.touches()[0].fingerId, 0);
    t.Advance();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Stationary);
    t.Queue(Ev(5, Move, 13, 24));
    t.Queue(Ev(5, Move, 15, 30));
    t.Advance();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Moved);
    // Both moves count as one step from the last frame's position: 15 - 10 = 5 and 30 - 20 = 10.
    EXPECT_EQ(t.touches()[0].deltaPosition, Vector2(5, 10));
    EXPECT_EQ(t.touches()[0].position, Vector2(15, 30));
    t.Queue(Ev(5, Up, 16, 30));
    t.Advance();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Ended);
    // The Up event carries a position too, so the last step from x 15 to 16 is not lost.
    EXPECT_EQ(t.touches()[0].deltaPosition, Vector2(1, 0));
    t.Advance();
    EXPECT_TRUE(t.touches().empty());
}

TEST(TouchTracker, TapWithinOneFrameStillShowsBeganThenEnded) {
    TouchTracker t;
    t.Queue(Ev(1, Down, 10, 10));
    t.Queue(Ev(1, Move, 12, 10));
    t.Queue(Ev(1, Up, 12, 10));
    t.Queue(Ev(1, Down, 50, 50)); // the same finger again, still in the same frame
    t.Advance();
    // Merging stops at the Up. The Move goes into the Began frame, which is why the position is
    // (12, 10), while the Up waits for the second Advance() and the new Down for the third. A
    // quick double tap thus shows both taps.
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.touches()[0].position, Vector2(12, 10));
    EXPECT_EQ(t.touches()[0].deltaPosition, Vector2(0, 0)) << "a first frame reports no movement";
    t.Advance();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Ended);
    t.Advance();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(t.touches()[0].position, Vector2(50, 50));
}

TEST(TouchTracker, IdsAreTheLowestFreeAndOrderIsBeganOrder) {
    TouchTracker t;
    t.Queue(Ev(100, Down, 1, 1));
    t.Queue(Ev(200, Down, 2, 2));
    t.Advance();
    t.Queue(Ev(100, Up, 1, 1));
    t.Advance();
    t.Advance(); // finger 0 has left the list
    t.Queue(Ev(300, Down, 3, 3));
    t.Advance();
    ASSERT_EQ(t.touches().size(), 2u);
    // The finger that stayed down moves to index 0 but keeps id 1, so an index must not be used to
    // follow a finger.
    EXPECT_EQ(t.touches()[0].fingerId, 1);
    EXPECT_EQ(t.touches()[0].position, Vector2(2, 2));
    EXPECT_EQ(t.touches()[1].fingerId, 0) << "the freed id is used again";
}

TEST(TouchTracker, IdIsNotReusedInTheFrameItsTouchEnded) {
    TouchTracker t;
    t.Queue(Ev(1, Down, 1, 1));
    t.Advance();
    t.Queue(Ev(1, Up, 1, 1));
    t.Queue(Ev(2, Down, 2, 2));
    t.Advance();
    ASSERT_EQ(t.touches().size(), 2u);
    EXPECT_EQ(t.touches()[0].fingerId, 0);
    // Id 0 still belongs to the Ended touch in this frame's list. Giving it to the new finger
    // would put two touches with the same id side by side.
    EXPECT_EQ(t.touches()[1].fingerId, 1);
}

TEST(TouchTracker, CancelAllCancelsOnlyTouchesThatAreDown) {
    TouchTracker t;
    t.Queue(Ev(1, Down, 1, 1));
    t.Queue(Ev(2, Down, 2, 2));
    t.Advance();
    t.Queue(Ev(2, Up, 2, 2));
    t.Advance();
    // Touch 2 has already been shown as Ended, so it leaves as usual and must not come back as
    // Canceled.
    t.CancelAll();
    t.Advance();
    ASSERT_EQ(t.touches().size(), 1u);
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Canceled);
    // The cancelled touch is still listed but no longer counts as active.
    EXPECT_EQ(t.activeCount(), 0u);
}

TEST(TouchTracker, SingleTouchModeIgnoresFurtherFingersForTheirWholeLife) {
    TouchTracker t;
    t.SetMultiTouch(false);
    t.Queue(Ev(1, Down, 1, 1));
    t.Queue(Ev(2, Down, 2, 2));
    t.Advance();
    t.Queue(Ev(1, Up, 1, 1));
    // The first finger has gone up, yet the second does not take its place: its Down was ignored,
    // so its Move and Up are ignored as well.
    t.Queue(Ev(2, Move, 5, 5));
    t.Advance();
    t.Queue(Ev(2, Up, 5, 5));
    t.Advance();
    EXPECT_TRUE(t.touches().empty());
}

TEST(TouchTracker, EventsOfUnknownTouchesAreIgnored) {
    TouchTracker t;
    t.Queue(Ev(9, Move, 1, 1));
    t.Queue(Ev(9, Up, 1, 1));
    t.Queue(Ev(9, Cancel, 1, 1));
    t.Advance();
    EXPECT_TRUE(t.touches().empty());
    // Events can be put off to a later frame, so a second Advance() shows that these were dropped
    // and not kept.
    t.Advance();
    EXPECT_TRUE(t.touches().empty()) << "nothing was left waiting";
}

TEST(TouchTracker, ZeroLengthMoveKeepsTheTouchStationary) {
    TouchTracker t;
    t.Queue(Ev(1, Down, 4, 4));
    t.Advance();
    // The phase follows the distance moved and not the mere arrival of a Move event.
    t.Queue(Ev(1, Move, 4, 4));
    t.Advance();
    EXPECT_EQ(t.touches()[0].phase, TouchPhase::Stationary);
}

} // namespace
