/*
 * Runs a runner's Animator through whole world frames and checks its parameters, states, blend
 * weights and resulting bone poses. The tests share one fixture that builds the world, the asset
 * registry, the controller and the animator in that order. Most tests follow the same path: set
 * parameters, run frames so the animator evaluates them, then read back state or pose. Poses are
 * compared by their largest bone angle, so zero means that no bone differs.
 */
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/PoseClips.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

/// A figure playing the runners' controller (content/animators/runner.json) and clips.
struct AnimatorFixture : ::testing::Test {
    World world;
    // Members are initialised in declaration order, and this chain depends on it: types are
    // registered before the registry exists, the registry before the controller is loaded, and the
    // controller before Make hands it to an animator. The lambda squeezes the registration in
    // ahead of AddSystem.
    AssetRegistry& assets = [this]() -> AssetRegistry& {
        app::RegisterAllTypes();
        return world.AddSystem<AssetRegistry>();
    }();
    std::shared_ptr<AnimatorController> runner = assets.Load<AnimatorController>("animators/runner.json");
    GameObject* go = world.CreateGameObject("Runner");
    // Make reads runner, so this member has to stay below it.
    Animator* animator = Make(go);

    Animator* Make(GameObject* on) {
        Animator* a = on->AddComponent<Animator>();
        a->SetController(runner);
        return a;
    }

    // Time passes only through these calls. At the default step, 60 frames are one second and 30
    // are half a second.
    void RunFrames(int n, float dt = k_Dt) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }
    /// Largest bone angle between two poses, in degrees.
    static float Distance(const HumanoidPose& a, const HumanoidPose& b) {
        float d = 0;
        // Takes the maximum rather than an average, so a single bone that jumps shows up even when
        // all the others stand still.
        for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
            d = std::max(d, Quaternion::Angle(a.rotations[i], b.rotations[i]));
        return d;
    }
};

} // namespace

// No frame runs here: a value can be read back as soon as it is set.
TEST_F(AnimatorFixture, KnownParametersKeepTheirValues) {
    animator->SetFloat("Speed", 7.5f);
    animator->SetBool("Herido", true);
    animator->SetInteger("JumpRandom", 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 7.5f);
    EXPECT_TRUE(animator->GetBool("Herido"));
    EXPECT_EQ(animator->GetInteger("JumpRandom"), 2);
    // HasParameter covers every kind: a float, a bool, an int and the triggers. The digits are
    // names of triggers, not indices.
    for (const char* name : {"Speed", "Herido", "JumpRandom", "Hit", "1", "2", "3", "4", "5", "6"})
        EXPECT_TRUE(animator->HasParameter(name)) << name;
}

// Two animators get the same valid Speed, then only one gets a series of bad calls. The twin
// serves as the control for the pose comparison at the end.
TEST_F(AnimatorFixture, UnknownNamesAndWrongKindsAreIgnoredQuietly) {
    Log::Clear();
    GameObject* twinObject = world.CreateGameObject("Twin");
    Animator* twin = Make(twinObject);
    for (Animator* a : {animator, twin})
        a->SetFloat("Speed", 9.0f);

    animator->SetFloat("Velocidad", 3.0f);
    animator->SetBool("Flying", true);
    animator->SetInteger("7", 1);
    animator->SetTrigger("0");
    animator->SetTrigger("Jump");
    animator->SetFloat("Herido", 1.0f); // a bool
    animator->SetBool("Speed", true);   // a float
    animator->SetInteger("Hit", 1);     // a trigger
    animator->SetTrigger("JumpRandom"); // an int
    // NaN has the right kind but is no usable speed, so the earlier 9 must survive. Were it
    // stored, it would spread into every blend computed from Speed.
    animator->SetFloat("Speed", std::nanf(""));

    EXPECT_FALSE(animator->HasParameter("Velocidad"));
    EXPECT_EQ(animator->GetFloat("Velocidad"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Flying"));
    EXPECT_EQ(animator->GetInteger("7"), 0);
    // Read back through the getter of the parameter's real kind, to show that the wrong-kind
    // setter did not convert and store its value.
    EXPECT_FALSE(animator->GetBool("Herido"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 9.0f);
    EXPECT_FALSE(animator->GetBool("Hit"));
    EXPECT_EQ(animator->GetInteger("JumpRandom"), 0);

    RunFrames(30);
    // Exact equality is intended: both animators saw the same valid input and the same frames, so
    // any difference must come from a call that should have been ignored.
    EXPECT_EQ(Distance(animator->pose(), twin->pose()), 0.0f);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(AnimatorFixture, HitTriggerIsConsumedByOneFlinch) {
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit")) << "pending until evaluated";
    // One evaluation is enough to take the trigger; the flinch it starts goes on by itself.
    RunFrames(1);
    EXPECT_FALSE(animator->GetBool("Hit"));
    // Six frames after the trigger (0.1 s) the flinch is past half weight, and 30 frames later
    // (0.6 s in total) it has faded out completely.
    RunFrames(5);
    EXPECT_GT(animator->flinchWeight(), 0.5f);
    RunFrames(30);
    EXPECT_EQ(animator->flinchWeight(), 0.0f) << "a consumed trigger does not fire again";
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAPendingTrigger) {
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    // Without the reset, the first of these frames would take the trigger and start a flinch.
    RunFrames(3);
    EXPECT_EQ(animator->flinchWeight(), 0.0f);
}

TEST_F(AnimatorFixture, TriggersWaitForTheNextEvaluation) {
    // No time passes while paused, but the trigger is still taken exactly once.
    world.SetTimeScale(0.0f);
    animator->SetTrigger("3");
    // With a time scale of 0 the frames still evaluate parameters. The first takes the trigger and
    // the second shows that the pose stays selected.
    RunFrames(2);
    EXPECT_FALSE(animator->GetBool("3"));
    EXPECT_EQ(animator->state(), Animator::State::Pose);
    EXPECT_EQ(animator->poseIndex(), 3);
}

TEST_F(AnimatorFixture, EachMenuTriggerPlaysItsOwnPose) {
    // Each pose is compared with the one before it, starting from the pose held before any frame
    // has run.
    HumanoidPose previous = animator->pose();
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const std::string name = std::to_string(i);
        animator->SetTrigger(name);
        RunFrames(1);
        EXPECT_FALSE(animator->GetBool(name));
        EXPECT_EQ(animator->state(), Animator::State::Pose);
        EXPECT_EQ(animator->poseIndex(), i);
        // The state switches within one frame, but the bones blend over. These 40 frames (about
        // 0.67 s) give the blend time before the poses are compared.
        RunFrames(40);
        EXPECT_GT(Distance(animator->pose(), previous), 10.0f);
        previous = animator->pose();
    }
    animator->SetFloat("Speed", 6.0f);
    RunFrames(1);
    EXPECT_EQ(animator->state(), Animator::State::Locomotion) << "running ends a menu pose";
    // Menu poses count from 1, so 0 means that none is playing.
    EXPECT_EQ(animator->poseIndex(), 0);
}

TEST_F(AnimatorFixture, JumpRandomPicksOneOfTwoJumpsAndZeroLands) {
    animator->SetFloat("Speed", 9.0f);
    RunFrames(30);
    animator->SetInteger("JumpRandom", 1);
    RunFrames(30);
    EXPECT_EQ(animator->state(), Animator::State::Jump);
    HumanoidPose tuck = animator->pose();
    // Goes from one jump straight to the other without passing 0. The state stays Jump, so only
    // the bones can show that the clip has changed.
    animator->SetInteger("JumpRandom", 2);
    RunFrames(30);
    EXPECT_EQ(animator->state(), Animator::State::Jump);
    EXPECT_GT(Distance(animator->pose(), tuck), 30.0f);
    animator->SetInteger("JumpRandom", 0);
    // Landing changes the state in a single frame; the pose may still be blending, so it is not
    // checked here.
    RunFrames(1);
    EXPECT_EQ(animator->state(), Animator::State::Locomotion);
}

TEST_F(AnimatorFixture, SwitchingClipsBlendsWithoutASnap) {
    animator->SetFloat("Speed", 9.0f);
    RunFrames(60);
    HumanoidPose before = animator->pose();
    animator->SetInteger("JumpRandom", 1);
    float largestStep = 0;
    HumanoidPose last = before;
    // Compares neighbouring frames over half a second. The whole change must exceed 60 degrees
    // while no single frame moves a bone by 25 or more, which a hard cut between the clips would
    // break.
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        largestStep = std::max(largestStep, Distance(last, animator->pose()));
        last = animator->pose();
    }
    EXPECT_GT(Distance(before, last), 60.0f);
    EXPECT_LT(largestStep, 25.0f);
}

TEST_F(AnimatorFixture, SpeedDrivesTheRunPace) {
    // Speeds are listed in rising order because each moving case must have a higher cycle rate
    // than the one before.
    struct Case {
        float speed;
        float minWeight, maxWeight;
    } cases[] = {{0.0f, 0.0f, 0.01f}, {3.0f, 0.9f, 1.0f}, {9.0f, 0.99f, 1.0f}, {12.0f, 0.99f, 1.0f}};
    float lastRate = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        animator->SetFloat("Speed", c.speed);
        float phase0 = animator->runPhase();
        RunFrames(60);
        EXPECT_GE(animator->runWeight(), c.minWeight);
        EXPECT_LE(animator->runWeight(), c.maxWeight);
        if (c.speed > 0.0f) {
            EXPECT_GT(animator->runCyclesPerSecond(), lastRate);
            // One second of running advances the cycle by its rate (modulo whole cycles).
            float advanced = std::fmod(animator->runPhase() - phase0 + 10.0f, 1.0f);
            // Uses the rate read after the last frame for the whole second, so the pace has to
            // follow Speed at once instead of easing towards it.
            float expected = std::fmod(animator->runCyclesPerSecond() * 60 * k_Dt, 1.0f);
            // Measures the distance around the cycle, since values on either side of the wrap are
            // close: 0.9998 and 0.0001 differ by 0.9997, which counts as 0.0003.
            EXPECT_NEAR(std::min(std::fabs(advanced - expected), 1.0f - std::fabs(advanced - expected)), 0.0f, 1e-3f);
        }
        lastRate = animator->runCyclesPerSecond();
    }
}

TEST_F(AnimatorFixture, RunningMovesLegsInOppositeDirections) {
    animator->SetFloat("Speed", 9.0f);
    RunFrames(120);
    // Over a cycle the knees take turns in front: their z positions stay opposite in sign.
    int opposite = 0, samples = 0;
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        // glm matrices are indexed by column first, so [3][2] is the z of the translation.
        float l = animator->BoneMatrix(HumanoidBone::LowerLegL)[3][2],
              r = animator->BoneMatrix(HumanoidBone::LowerLegR)[3][2];
        // Skips the moments when a knee passes the middle, where the sign of z says little.
        if (std::fabs(l) > 0.05f && std::fabs(r) > 0.05f) {
            ++samples;
            if (l * r < 0) ++opposite;
        }
    }
    // Without this minimum, a figure that never moved its legs would pass the next check with 0
    // equal to 0.
    ASSERT_GT(samples, 5);
    EXPECT_EQ(opposite, samples);
}

TEST_F(AnimatorFixture, AGiantTakesLongerStridesAtTheSameSpeed) {
    GameObject* giantObject = world.CreateGameObject("Giant");
    giantObject->transform().SetLocalScale({2, 2, 2});
    Animator* giant = Make(giantObject);
    for (Animator* a : {animator, giant})
        a->SetFloat("Speed", 9.0f);
    RunFrames(5);
    // At twice the size a cycle covers twice the ground, so the same speed needs half the rate: 2
    // cycles per second for the runner would be 1 for the giant.
    EXPECT_NEAR(giant->runCyclesPerSecond() * 2.0f, animator->runCyclesPerSecond(), 1e-4f);
}

TEST_F(AnimatorFixture, HeridoLimpsAndSlowsThePace) {
    animator->SetFloat("Speed", 9.0f);
    RunFrames(60);
    const float sound = animator->runCyclesPerSecond();
    animator->SetBool("Herido", true);
    // One second is enough for the limp to blend in fully, and later to blend out again, after
    // which the pace must be back at its old value.
    RunFrames(60);
    EXPECT_FLOAT_EQ(animator->hurtWeight(), 1.0f);
    EXPECT_LT(animator->runCyclesPerSecond(), sound);
    animator->SetBool("Herido", false);
    RunFrames(60);
    EXPECT_FLOAT_EQ(animator->hurtWeight(), 0.0f);
    EXPECT_FLOAT_EQ(animator->runCyclesPerSecond(), sound);
}

TEST_F(AnimatorFixture, PaletteMatchesThePose) {
    animator->SetFloat("Speed", 9.0f);
    // Running and a flinch are combined so that the palette has to come from the final blended
    // pose, not from a single clip.
    animator->SetTrigger("Hit");
    RunFrames(10);
    std::array<glm::mat4, k_HumanoidBoneCount> expected;
    HumanoidSkeleton::Palette(animator->pose(), expected);
    auto palette = animator->bonePalette();
    ASSERT_EQ(palette.size(), k_HumanoidBoneCount);
    for (size_t b = 0; b < k_HumanoidBoneCount; ++b)
        EXPECT_EQ(palette[b], expected[b]);
}

TEST_F(AnimatorFixture, APausedWorldFreezesThePose) {
    animator->SetFloat("Speed", 9.0f);
    RunFrames(20);
    HumanoidPose before = animator->pose();
    world.SetTimeScale(0.0f);
    // Frames go on running with a time scale of 0, yet not one bone may move, even in the middle
    // of a run.
    RunFrames(20);
    EXPECT_EQ(Distance(before, animator->pose()), 0.0f);
}

TEST_F(AnimatorFixture, EveryClipOfTheControllerIsRegisteredAndGivesUnitRotations) {
    ASSERT_TRUE(runner);
    std::vector<std::string> clips = {runner->idleClip, runner->runClip, runner->overlayClip};
    clips.insert(clips.end(), runner->jumpClips.begin(), runner->jumpClips.end());
    for (const auto& p : runner->poses)
        clips.push_back(p.clip);
    // Three named clips plus the controller's jumps and poses: two jumps and six poses make 11.
    // Adding a clip to the controller means changing this number.
    EXPECT_EQ(clips.size(), 11u);
    for (const std::string& clip : clips) {
        ASSERT_TRUE(PoseClips::Has(clip)) << clip;
        HumanoidPose p = PoseClips::Evaluate(clip, {1.3f, 0.3f, 1.0f, 0.5f});
        for (const Quaternion& q : p.rotations) {
            // A quaternion stands for a pure rotation only at length 1, so every bone of every
            // clip is measured.
            float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            ASSERT_NEAR(n, 1.0f, 1e-4f) << clip;
        }
    }
}
