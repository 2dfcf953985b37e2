/*
 * Tests the bot's aiming and target choice as plain calculations, without a world or a running
 * game. The aim tests build an arc with ArcTo, wrap it in a view with ViewAt and look at the
 * finger position that BotAim returns. The picker tests build targets with Make and check the
 * index that Pick returns, first from a fresh start and then with a target already being aimed at.
 * Screen positions assume a width of 540, with 270 as the centre, and a y that grows upwards.
 */
#include "app/BotAim.h"
#include "app/BotTargetPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using app::BotAim;
using app::BotTarget;
using app::BotTargetPicker;
using engine::Vector2;
using engine::Vector3;

namespace {

/// A straight arc from the muzzle to `end`, enough for the aim to read its end and launch angle.
std::vector<Vector3> ArcTo(Vector3 muzzle, Vector3 end, float elevationDeg = 20.0f) {
    // The direction is taken on the ground plane and scaled to length 1, so a rise of
    // tan(elevation) gives the first segment the wanted angle. From (0, 1.5, 0) to (0, 0, 20) at
    // 20 degrees, the second point is about (0, 1.864, 1). An end straight above or below the
    // muzzle has no direction, and forward is used to avoid dividing by zero.
    Vector3 flat = end - muzzle;
    flat.y = 0;
    float len = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    Vector3 dir = len > 0 ? flat * (1.0f / len) : Vector3(0, 0, 1);
    float rise = std::tan(elevationDeg * 3.14159265f / 180.0f);
    return {muzzle, muzzle + Vector3(dir.x, rise, dir.z), end};
}

// The view keeps a pointer to the arc, so the caller's vector must live as long as the view is
// used. The muzzle here is the same point that the tests pass to ArcTo.
BotAim::View ViewAt(const std::vector<Vector3>& arc, Vector3 target) {
    BotAim::View v;
    v.muzzle = {0, 1.5f, 0};
    v.arc = &arc;
    v.target = target;
    return v;
}

TEST(BotAim, DragsAgainstTheMissLikeTheAimingRules) {
    // Dragging right turns the aim left and dragging up lowers it, so a target to the right needs a
    // drag to the left and a target further away needs a drag down.
    struct Case {
        const char* what;
        Vector3 arcEnd, target;
        // The expected direction of the finger's move on each axis; 0 means that the axis should
        // stay nearly still.
        int dxSign, dySign;
    };
    const Case cases[] = {
        {"target to the right", {0, 0, 20}, {5, 0, 20}, -1, 0},
        {"target to the left", {0, 0, 20}, {-5, 0, 20}, +1, 0},
        {"target further", {0, 0, 15}, {0, 0, 25}, 0, -1},
        {"target nearer", {0, 0, 25}, {0, 0, 15}, 0, +1},
    };
    BotAim aim;
    const Vector2 centre{270, 480};
    for (const Case& c : cases) {
        auto arc = ArcTo({0, 1.5f, 0}, c.arcEnd);
        BotAim::Step s = aim.Next(ViewAt(arc, c.target), centre);
        EXPECT_FALSE(s.onTarget) << c.what;
        float dx = s.finger.x - centre.x, dy = s.finger.y - centre.y;
        // An axis without an expected direction may still move by less than 6.5, because the two
        // axes are not fully independent.
        if (c.dxSign != 0)
            EXPECT_EQ(dx > 0 ? 1 : -1, c.dxSign) << c.what;
        else
            EXPECT_LT(std::fabs(dx), 6.5f) << c.what;
        if (c.dySign != 0)
            EXPECT_EQ(dy > 0 ? 1 : -1, c.dySign) << c.what;
        else
            EXPECT_LT(std::fabs(dy), 6.5f) << c.what; // only the small range change of a wider angle
    }
}

// The arc ends 0.3 to one side and 0.4 short of the target, a miss of 0.5, which still has to
// count as on target.
TEST(BotAim, AnArcEndingOnTheTargetFiresAndKeepsTheFingerStill) {
    auto arc = ArcTo({0, 1.5f, 0}, {2, 0, 20});
    BotAim::Step s = BotAim().Next(ViewAt(arc, {2.3f, 0, 20.4f}), {300, 400});
    EXPECT_TRUE(s.onTarget);
    EXPECT_EQ(s.finger.x, 300.0f);
    EXPECT_EQ(s.finger.y, 400.0f);
}

TEST(BotAim, StepsAreLimitedAndTheFingerStaysOnTheScreen) {
    BotAim aim;
    auto arc = ArcTo({0, 1.5f, 0}, {0, 0, 10});
    // A target far to the right from a finger already at the left edge.
    BotAim::Step s = aim.Next(ViewAt(arc, {30, 0, 10}), {30, 480});
    // The target calls for a further move to the left, which the edge margin has to stop.
    EXPECT_GE(s.finger.x, aim.margin);
    // This target is off both sideways and in range, so the limit is checked on the length of the
    // combined move. The extra 0.01 allows for rounding.
    BotAim::Step t = aim.Next(ViewAt(arc, {-30, 0, 40}), {270, 480});
    float moved = std::hypot(t.finger.x - 270.0f, t.finger.y - 480.0f);
    EXPECT_LE(moved, aim.maxStep + 0.01f);
    EXPECT_GT(moved, 1.0f);
}

// With the arc pointer left unset, the finger must come back exactly where it was and no shot may
// be signalled.
TEST(BotAim, NoArcYetMeansNoMove) {
    BotAim::View v;
    v.target = {3, 0, 20};
    BotAim::Step s = BotAim().Next(v, {100, 200});
    EXPECT_FALSE(s.onTarget);
    EXPECT_EQ(s.finger.x, 100.0f);
    EXPECT_EQ(s.finger.y, 200.0f);
}

TEST(BotAim, StartsTheDragWhereTheNeededMoveFitsOnTheScreen) {
    BotAim aim;
    BotAim::View v;
    v.muzzle = {0, 1.5f, 0};
    // There is no arc before the drag begins, so the start position has to come from the launch
    // direction and the target.
    v.launchDirection = {0, 0.34f, 0.94f};
    v.target = {6, 0, 20}; // to the right: the finger will move left, so it starts right of centre
    Vector2 p = aim.StartPosition(v);
    EXPECT_GT(p.x, 270.0f);
    EXPECT_LE(p.x, 540.0f - aim.margin);
    v.target = {-6, 0, 20};
    EXPECT_LT(aim.StartPosition(v).x, 270.0f);
}

// On flat ground the range is v² · sin(2 · angle) / g. At speed 20 this gives 400 / 9.81, about
// 40.8, at 45 degrees, and about 35.3 at both 30 and 60.
TEST(BotAim, FlatRangePeaksAtFortyFiveDegrees) {
    EXPECT_NEAR(BotAim::FlatRange(20.0f, 45.0f), 400.0f / 9.81f, 0.01f);
    EXPECT_LT(BotAim::FlatRange(20.0f, 30.0f), BotAim::FlatRange(20.0f, 45.0f));
    EXPECT_NEAR(BotAim::FlatRange(20.0f, 30.0f), BotAim::FlatRange(20.0f, 60.0f), 0.01f);
    // Heading is measured in degrees from +z towards +x and ignores height, so (0, 5, 1) gives 0.
    EXPECT_NEAR(BotAim::Heading({1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(BotAim::Heading({0, 5, 1}), 0.0f, 1e-4f);
}

// The static counter gives each target its own key, starting at 1, so a key of 0 passed to Pick
// matches none of them.
BotTarget Make(BotTarget::Kind kind, Vector3 at, int near = 0) {
    static long long next = 0;
    BotTarget t;
    t.kind = kind;
    t.position = at;
    t.opponentsNear = near;
    t.key = ++next;
    return t;
}

// The expected value is an index into the case's list, or -1 when nothing is worth a shot. The
// runner stands at z = 100, so opponents at 130 and 115 are 30 and 15 ahead and the second wins.
TEST(BotTargetPicker, PicksByUrgencyAndReach) {
    using K = BotTarget::Kind;
    const Vector3 runner{0, 0, 100};
    struct Case {
        const char* what;
        std::vector<BotTarget> targets;
        int expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, -1},
        {"nearest opponent", {Make(K::Opponent, {0, 0, 130}), Make(K::Opponent, {1, 0, 115})}, 1},
        {"too close and too far are skipped", {Make(K::Opponent, {0, 0, 102}), Make(K::Opponent, {0, 0, 190})}, -1},
        {"behind is skipped", {Make(K::Opponent, {0, 0, 80})}, -1},
        {"a trap in the path beats everything", {Make(K::Crate, {2, 0, 112}), Make(K::Trap, {0.5f, 0, 130})}, 1},
        {"a trap beside the path is left alone", {Make(K::Trap, {4, 0, 120}), Make(K::Opponent, {0, 0, 125})}, 1},
        {"the crate beats opponents", {Make(K::Opponent, {0, 0, 110}), Make(K::Crate, {3, 0, 130})}, 1},
        {"a lone barrel is not worth it", {Make(K::Barrel, {0, 0, 115}, 0), Make(K::Opponent, {0, 0, 130})}, 1},
        {"a barrel among opponents is", {Make(K::Opponent, {0, 0, 110}), Make(K::Barrel, {0, 0, 125}, 2)}, 1},
    };
    BotTargetPicker picker;
    // The key 0 means that no target is being kept, so each case is judged on its own.
    for (const Case& c : cases)
        EXPECT_EQ(picker.Pick(c.targets, runner, 0), c.expected) << c.what;
}

// The opponent 30 ahead is kept although another is only 10 ahead, but a trap in the path takes
// over even from a kept target.
TEST(BotTargetPicker, KeepsTheTargetBeingAimedAtUntilSomethingMoreUrgentShows) {
    using K = BotTarget::Kind;
    const Vector3 runner{0, 0, 0};
    BotTargetPicker picker;
    std::vector<BotTarget> targets = {Make(K::Opponent, {0, 0, 10}), Make(K::Opponent, {0, 0, 30})};
    EXPECT_EQ(picker.Pick(targets, runner, targets[1].key), 1);
    targets.push_back(Make(K::Trap, {0, 0, 20}));
    EXPECT_EQ(picker.Pick(targets, runner, targets[1].key), 2);
    // Out of reach, the kept target is dropped.
    targets[1].position.z = 80;
    // Removes the trap, leaving the near opponent and the kept one, now 80 ahead. The choice falls
    // back to index 0 although the old key is still passed.
    targets.pop_back();
    EXPECT_EQ(picker.Pick(targets, runner, targets[1].key), 0);
}

} // namespace
