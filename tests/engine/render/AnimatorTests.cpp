#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PoseClips.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

TEST_F(GenericAnimator, AnotherControllerPlaysFromTheNextEvaluationOn) {
    RunFrames(10);
    // The pose of the last evaluation is not asked for before the switch; it still belongs to the
    // old controller's clips.
    auto other = std::make_shared<AnimatorController>();
    other->parameters = c->parameters;
    other->speedParameter = "pace";
    other->idleClip = "t-bow";
    animator->SetController(other);
    EXPECT_NEAR(HeadAngle(), 10.0f, 0.01f);
    RunFrames(1);
    EXPECT_NEAR(HeadAngle(), 40.0f, 0.01f);
}

TEST_F(GenericAnimator, WithoutAControllerThereAreNoParametersAndTheBindPose) {
    GameObject* other = world.CreateGameObject("Bare");
    Animator* bare = other->AddComponent<Animator>();
    bare->SetFloat("pace", 5.0f);
    EXPECT_FALSE(bare->HasParameter("pace"));
    RunFrames(5);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Identity(), bare->pose().rotations[BoneIndex(HumanoidBone::Head)]), 0.0f);
}

/// Calls of each clip, to see which figures were posed.
std::map<std::string, int>& ClipCalls() {
    static std::map<std::string, int> s_Calls;
    return s_Calls;
}

/// A clip that moves with every input it has, so a pose left over from an earlier frame shows.
void RegisterMoving(const std::string& name, HumanoidBone bone, float degrees) {
    PoseClips::Register(name, [name, bone, degrees](const PoseInput& in) {
        ++ClipCalls()[name];
        HumanoidPose p;
        p[bone] =
            Quaternion::AngleAxis(degrees + 40.0f * std::sin(7.0f * in.time) + 90.0f * in.phase, Vector3::Right()) *
            Quaternion::AngleAxis(30.0f * in.limp + 20.0f * in.stride, Vector3::Forward());
        p.hipsOffset = {0.0f, 0.01f * in.time, 0.0f};
        return p;
    });
}

/// Two figures with the same controller and the same parameters, one in front of the camera and one
/// behind it, until it steps into view. Each figure's clips carry its own prefix, so the clip counts
/// tell which was posed.
struct CulledAnimator : ::testing::TestWithParam<int> {
    World world;
    Camera* camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    Animator* seen = Figure("seen", {0, 0, 10});
    Animator* hidden = Figure("hidden", {0, 0, -10});
    RenderQueue queue;

    Animator* Figure(const std::string& prefix, Vector3 at) {
        for (const char* clip : {"stand", "walk", "hop", "bow"})
            RegisterMoving(prefix + clip, HumanoidBone::Head, 10.0f);
        RegisterMoving(prefix + "flinch", HumanoidBone::Chest, 25.0f);
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"pace", AnimatorParameterType::Float},
                         {"hurt", AnimatorParameterType::Bool},
                         {"air", AnimatorParameterType::Int},
                         {"hit", AnimatorParameterType::Trigger},
                         {"bow", AnimatorParameterType::Trigger}};
        c->speedParameter = "pace";
        c->limpParameter = "hurt";
        c->idleClip = prefix + "stand";
        c->runClip = prefix + "walk";
        c->jumpParameter = "air";
        c->jumpClips = {prefix + "hop"};
        c->poses = {{"bow", prefix + "bow"}};
        c->overlayTrigger = "hit";
        c->overlayClip = prefix + "flinch";
        c->OnLoaded();
        GameObject* go = world.CreateGameObject(prefix);
        go->transform().SetPosition(at);
        auto* a = go->AddComponent<Animator>();
        a->SetController(c);
        go->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials({std::make_shared<Material>()});
        return a;
    }
    /// Draws the frame as a camera would: only the figures in view hand over a palette.
    void Draw() { RenderSystem::BuildQueue(world, *camera, 0.5625f, queue); }
    int HiddenCalls() const {
        int n = 0;
        for (const auto& [name, calls] : ClipCalls())
            if (name.starts_with("hidden")) n += calls;
        return n;
    }
};

TEST_P(CulledAnimator, PlaysLikeADrawnOneAndShowsTheCurrentPoseWhenSeenAgain) {
    const int fps = GetParam();
    const float dt = 1.0f / static_cast<float>(fps);
    auto frameAt = [fps](float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(fps))); };
    // What the game does to both figures, at seconds of the run.
    struct Step {
        float at;
        void (*apply)(Animator&);
    };
    const Step steps[] = {
        {0.3f, [](Animator& a) { a.SetFloat("pace", 6.0f); }}, {0.8f, [](Animator& a) { a.SetTrigger("hit"); }},
        {1.1f, [](Animator& a) { a.SetBool("hurt", true); }},  {1.4f, [](Animator& a) { a.SetInteger("air", 1); }},
        {1.7f, [](Animator& a) { a.SetInteger("air", 0); }},   {2.0f, [](Animator& a) { a.SetFloat("pace", 0.0f); }},
        {2.4f, [](Animator& a) { a.SetTrigger("bow"); }},      {2.7f, [](Animator& a) { a.SetTrigger("hit"); }},
    };
    // The hidden figure steps into view during the flinch, out again, then in during the bow's fade.
    const int inView[][2] = {{frameAt(0.85f), frameAt(0.95f)}, {frameAt(2.45f), frameAt(3.0f)}};
    auto visible = [&](int frame) {
        for (const auto& span : inView)
            if (frame >= span[0] && frame < span[1]) return true;
        return false;
    };

    ClipCalls().clear();
    int compared = 0;
    std::vector<glm::mat4> lastDrawn;
    for (int frame = 0; frame < frameAt(3.0f); ++frame) {
        SCOPED_TRACE(frame);
        for (const Step& s : steps)
            if (frame == frameAt(s.at)) {
                s.apply(*seen);
                s.apply(*hidden);
            }
        hidden->transform().SetPosition(visible(frame) ? Vector3{1, 0, 10} : Vector3{0, 0, -10});
        const Animator::State stateBefore = hidden->state();
        const int callsBefore = HiddenCalls();
        world.RunFrame(dt);
        Draw();

        // The clips move with time, so a drawn figure moves every frame.
        ASSERT_GE(queue.bones().size(), k_HumanoidBoneCount);
        std::vector<glm::mat4> drawn(queue.bones().begin(), queue.bones().begin() + k_HumanoidBoneCount);
        ASSERT_NE(drawn, lastDrawn);
        lastDrawn = std::move(drawn);
        ASSERT_EQ(hidden->state(), seen->state());
        ASSERT_EQ(hidden->poseIndex(), seen->poseIndex());
        ASSERT_EQ(hidden->runPhase(), seen->runPhase());
        ASSERT_EQ(hidden->runWeight(), seen->runWeight());
        ASSERT_EQ(hidden->hurtWeight(), seen->hurtWeight());
        ASSERT_EQ(hidden->flinchWeight(), seen->flinchWeight());
        ASSERT_EQ(hidden->runCyclesPerSecond(), seen->runCyclesPerSecond());
        if (!visible(frame)) {
            ASSERT_EQ(queue.bones().size(), k_HumanoidBoneCount) << "only the figure in view is drawn";
            // Only a change of state needs the pose it fades from.
            if (hidden->state() == stateBefore) {
                ASSERT_EQ(HiddenCalls(), callsBefore) << "posed out of view";
            }
            continue;
        }
        // On its first frame back, and every frame after, it shows what the drawn figure shows.
        ASSERT_EQ(queue.bones().size(), 2 * k_HumanoidBoneCount);
        for (size_t b = 0; b < k_HumanoidBoneCount; ++b)
            ASSERT_EQ(queue.bones()[k_HumanoidBoneCount + b], queue.bones()[b]) << "bone " << b;
        ++compared;
    }
    EXPECT_EQ(compared, (inView[0][1] - inView[0][0]) + (inView[1][1] - inView[1][0]));
    EXPECT_EQ(hidden->state(), Animator::State::Pose);
    EXPECT_GT(hidden->flinchWeight(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CulledAnimator, ::testing::Values(30, 60, 120));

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
