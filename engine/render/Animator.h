#pragma once
#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/HumanoidBone.h"
#include "engine/render/HumanoidPose.h"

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

    State state() const { return m_State; }
    /// Replaces the controller; parameters start over from its declarations.
    void SetController(std::shared_ptr<AnimatorController> c);
    /// The pose being played, 1-based in the controller's list of poses, or 0.
    int poseIndex() const { return m_PoseIndex; }
    /// Run cycles per second at the current speed parameter and the figure's scale.
    float runCyclesPerSecond() const { return m_RunRate; }
    /// Position in the stride cycle, 0..1.
    float runPhase() const { return m_RunPhase; }
    /// 0 standing, 1 running.
    float runWeight() const { return m_RunWeight; }
    /// 0 sound, 1 limping.
    float hurtWeight() const { return m_HurtWeight; }
    /// Strength of the hit flinch now, 0..1.
    float flinchWeight() const;

    const HumanoidPose& pose() const { return m_Pose; }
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
    struct Parameter {
        std::string name;
        Kind kind;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Parameter* Find(const std::string& name, Kind kind);
    const Parameter* Find(const std::string& name) const;
    /// Declares the controller's parameters once it is known (data sets the field directly).
    void SyncParameters() const;
    /// The value of a controller role, or 0 / false when the role is not given.
    float RoleFloat(const std::string& name) const { return name.empty() ? 0.0f : GetFloat(name); }
    void ConsumeTriggers();
    HumanoidPose StatePose() const;
    void RefreshMatrices() const;

    mutable std::vector<Parameter> m_Parameters;
    mutable const AnimatorController* m_ParametersOf = nullptr;
    State m_State = State::Locomotion;
    int m_JumpVariant = 0;
    int m_PoseIndex = 0;
    float m_StateTime = 0.0f;
    float m_IdleTime = 0.0f;
    float m_RunPhase = 0.0f;
    float m_RunRate = 0.0f;
    float m_Stride = 0.0f;
    float m_RunWeight = 0.0f;
    float m_HurtWeight = 0.0f;
    /// Seconds since the last hit, or below 0 when no flinch is playing.
    float m_FlinchTime = -1.0f;
    HumanoidPose m_FadeFrom;
    float m_Fade = 1.0f;
    HumanoidPose m_Pose;
    mutable std::array<glm::mat4, k_HumanoidBoneCount> m_Palette{};
    mutable std::array<glm::mat4, k_HumanoidBoneCount> m_BoneMatrices{};
    /// The pose changed since the matrices were built.
    mutable bool m_MatricesStale = false;
};

} // namespace engine
