#pragma once
#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/HumanoidBone.h"
#include "engine/render/HumanoidPose.h"
#include "engine/render/PoseClips.h"

#include <memory>

#include <glm/mat4x4.hpp>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Plays a humanoid figure's clips as its controller (an AnimatorController asset) says, from named
/// parameters, and produces its bone palette. The parameters are the controller's; names it does
/// not declare, or values of the wrong kind, are accepted and ignored (without a controller there
/// are none and the figure stands in its bind pose). A trigger stays set until the next evaluation
/// consumes it. Evaluates once per frame after every Update (in LateUpdate), on scaled game time.
class Animator : public Component {
  public:
    enum class State { Locomotion, Jump, Pose };

    Animator();
    BR_COMPONENT(Animator)
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// The current value; 0 / false for unknown names. A trigger reads true while it is pending.
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    /// Advances the clips by `dt` seconds (times `speed`) and rebuilds pose and palette.
    void Evaluate(float dt);

    /// What it plays; set in data ("controller": "animators/....json") or by SetController.
    std::shared_ptr<AnimatorController> controller;
    /// Playback rate of every clip.
    float speed = 1.0f;
    /// World units one full stride cycle (two steps) covers at scale 1; sets the run's pace.
    float strideLength = 3.4f;

    State state() const { return m_Play.state; }
    /// Replaces the controller; parameters start over from its declarations.
    void SetController(std::shared_ptr<AnimatorController> c);
    /// The pose being played, 1-based in the controller's list of poses, or 0.
    int poseIndex() const { return m_Play.poseIndex; }
    /// Run cycles per second at the current speed parameter and the figure's scale.
    float runCyclesPerSecond() const { return m_RunRate; }
    /// Position in the stride cycle, 0..1.
    float runPhase() const { return m_Play.runPhase; }
    /// 0 standing, 1 running.
    float runWeight() const { return m_Play.runWeight; }
    /// 0 sound, 1 limping.
    float hurtWeight() const { return m_Play.hurtWeight; }
    /// Strength of the hit flinch now, 0..1.
    float flinchWeight() const;

    /// The pose being played. Built from the playing state when first asked after an evaluation, so
    /// figures nobody draws cost no pose; asked later, it is the pose that evaluation would have made.
    const HumanoidPose& pose() const {
        RefreshPose();
        return m_Pose;
    }
    /// Bone pose times inverse bind, one per bone in HumanoidBone order. Built from the pose when first
    /// asked after an evaluation, so figures nobody draws cost no matrices.
    std::span<const glm::mat4> bonePalette() const {
        RefreshMatrices();
        return m_Palette;
    }
    /// Posed bone-to-mesh matrix.
    const glm::mat4& BoneMatrix(HumanoidBone bone) const {
        RefreshMatrices();
        return m_BoneMatrices[BoneIndex(bone)];
    }

  private:
    using Kind = AnimatorParameterType;
    /// A parameter's value; its name is at the same index of m_ParameterNames. Kept apart from the
    /// names so that an evaluation reads its few values from one cache line.
    struct Parameter {
        Kind kind;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    /// The controller's names, looked up once when the animator meets it: parameter indices (-1 when
    /// the controller does not declare that name with a fitting kind) and clips (null when unknown).
    struct Binding {
        int speed = -1;
        int limp = -1;
        int jump = -1;
        int overlay = -1;
        std::vector<const PoseClips::Clip*> jumpClips;
        std::vector<int> poseTriggers;
        std::vector<const PoseClips::Clip*> poseClips;
        const PoseClips::Clip* idleClip = nullptr;
        const PoseClips::Clip* runClip = nullptr;
        const PoseClips::Clip* overlayClip = nullptr;
    };
    /// Where the states and clips stand: what a pose is made of (with the fade source and the flinch).
    struct Playhead {
        State state = State::Locomotion;
        int jumpVariant = 0;
        int poseIndex = 0;
        float stateTime = 0.0f;
        float idleTime = 0.0f;
        float runPhase = 0.0f;
        float stride = 0.0f;
        float runWeight = 0.0f;
        float hurtWeight = 0.0f;
        /// 0 at the start of a cross-fade, 1 once it is over.
        float fade = 1.0f;
    };
    Parameter* Find(const std::string& name, Kind kind);
    const Parameter* Find(const std::string& name) const;
    /// Declares the controller's parameters and binds its names once it is known (data sets the field
    /// directly). A pose not built yet is built first, from the controller it was evaluated with.
    void SyncParameters() const;
    int IndexOf(const std::string& name, Kind kind, Kind alsoKind) const;
    float ParameterFloat(int index) const { return index < 0 ? 0.0f : m_Parameters[static_cast<size_t>(index)].f; }
    void ConsumeTriggers();
    /// Starts a cross-fade from the pose on screen (the last evaluation's).
    void FadeFromCurrentPose();
    HumanoidPose StatePose(const Playhead& at) const;
    void RefreshPose() const;
    void RefreshMatrices() const;

    // What every evaluation touches comes first, together; the poses and matrices, needed only for
    // figures that are drawn, come last, so that thousands of unseen figures stay few cache lines each.
    mutable std::vector<Parameter> m_Parameters;
    mutable std::vector<std::string> m_ParameterNames;
    /// The controller the parameters and binding are of. Held, so that its address cannot be reused by
    /// another controller while the animator still takes it for this one.
    mutable std::shared_ptr<const AnimatorController> m_ParametersOf;
    /// A trigger was set since the last evaluation.
    bool m_TriggerSet = false;
    /// The last evaluation has not been turned into m_Pose yet.
    mutable bool m_PoseStale = false;
    /// The pose changed since the matrices were built.
    mutable bool m_MatricesStale = false;
    mutable Binding m_Binding;
    Playhead m_Play;
    float m_RunRate = 0.0f;
    /// Seconds since the last hit, or below 0 when no flinch is playing.
    float m_FlinchTime = -1.0f;
    /// The frame time the run weight's easing factor was last worked out for, and that factor.
    float m_EaseDt = 0.0f;
    float m_Ease = 0.0f;
    /// The playhead and flinch weight of the last evaluation, which m_Pose is (or will be) made from.
    Playhead m_Posed;
    float m_PosedFlinch = 0.0f;
    HumanoidPose m_FadeFrom;
    mutable HumanoidPose m_Pose;
    mutable std::array<glm::mat4, k_HumanoidBoneCount> m_Palette{};
    mutable std::array<glm::mat4, k_HumanoidBoneCount> m_BoneMatrices{};
};

} // namespace engine
