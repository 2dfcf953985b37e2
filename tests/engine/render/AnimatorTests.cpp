#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/PoseClips.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

/// A clip that bends one bone by a fixed angle, so the pose on screen tells which clip plays.
PoseClips::Clip Bend(HumanoidBone bone, float degrees) {
    return [bone, degrees](const PoseInput&) {
        HumanoidPose p;
        p[bone] = Quaternion::AngleAxis(degrees, Vector3::Right());
        return p;
    };
}

/// A controller of the test's own: names the engine has never heard of.
struct GenericAnimator : ::testing::Test {
    World world;
    GameObject* go = world.CreateGameObject("Figure");
    Animator* animator = go->AddComponent<Animator>();
    std::shared_ptr<AnimatorController> c = std::make_shared<AnimatorController>();

    GenericAnimator() {
        PoseClips::Register("t-stand", Bend(HumanoidBone::Head, 10));
        PoseClips::Register("t-walk", Bend(HumanoidBone::Head, 20));
        PoseClips::Register("t-hop", Bend(HumanoidBone::Head, 30));
        PoseClips::Register("t-bow", Bend(HumanoidBone::Head, 40));
        c->parameters = {{"pace", AnimatorParameterType::Float},
                         {"air", AnimatorParameterType::Int},
                         {"bow", AnimatorParameterType::Trigger}};
        c->speedParameter = "pace";
        c->idleClip = "t-stand";
        c->runClip = "t-walk";
        c->jumpParameter = "air";
        c->jumpClips = {"t-hop"};
        c->poses = {{"bow", "t-bow"}};
        c->blendSeconds = 0.1f;
        c->OnLoaded();
        animator->SetController(c);
    }
    float HeadAngle() const {
        return Quaternion::Angle(Quaternion::Identity(), animator->pose().rotations[BoneIndex(HumanoidBone::Head)]);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(k_Dt);
    }
};

TEST_F(GenericAnimator, ParametersAreTheControllersOwn) {
    for (const char* name : {"pace", "air", "bow"})
        EXPECT_TRUE(animator->HasParameter(name)) << name;
    EXPECT_FALSE(animator->HasParameter("Speed"));
    animator->SetFloat("pace", 2.5f);
    animator->SetInteger("pace", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("pace"), 2.5f) << "a value of the wrong kind is ignored";
}

TEST_F(GenericAnimator, StatesFollowTheirParametersAndClips) {
    RunFrames(30);
    EXPECT_EQ(animator->state(), Animator::State::Locomotion);
    EXPECT_NEAR(HeadAngle(), 10.0f, 0.01f);
    animator->SetTrigger("bow");
    RunFrames(30);
    EXPECT_EQ(animator->state(), Animator::State::Pose);
    EXPECT_EQ(animator->poseIndex(), 1);
    EXPECT_NEAR(HeadAngle(), 40.0f, 0.01f);
    animator->SetInteger("air", 4);
    RunFrames(30);
    EXPECT_EQ(animator->state(), Animator::State::Jump) << "values past the last jump clip play the last";
    EXPECT_NEAR(HeadAngle(), 30.0f, 0.01f);
    animator->SetInteger("air", 0);
    animator->SetFloat("pace", 20.0f);
    RunFrames(60);
    EXPECT_EQ(animator->state(), Animator::State::Locomotion) << "running ends the pose";
    EXPECT_EQ(animator->poseIndex(), 0);
    EXPECT_NEAR(HeadAngle(), 20.0f, 0.05f);
}

TEST_F(GenericAnimator, WithoutAControllerThereAreNoParametersAndTheBindPose) {
    GameObject* other = world.CreateGameObject("Bare");
    Animator* bare = other->AddComponent<Animator>();
    bare->SetFloat("pace", 5.0f);
    EXPECT_FALSE(bare->HasParameter("pace"));
    RunFrames(5);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Identity(), bare->pose().rotations[BoneIndex(HumanoidBone::Head)]), 0.0f);
}

TEST(AnimatorControllerData, UnknownClipsAndTwiceDeclaredParametersAreReported) {
    Log::Clear();
    Log::SetEcho(false);
    AnimatorController c;
    c.parameters = {{"a", AnimatorParameterType::Float}, {"a", AnimatorParameterType::Bool}};
    c.idleClip = "no-such-clip";
    c.OnLoaded();
    Log::SetEcho(true);
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_NE(Log::Errors()[0].find("parameter 'a' is declared twice"), std::string::npos) << Log::Errors()[0];
    EXPECT_NE(Log::Errors()[1].find("no clip named 'no-such-clip'"), std::string::npos) << Log::Errors()[1];
}

} // namespace
