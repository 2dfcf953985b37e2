#include "engine/render/Animator.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/PoseClips.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Bones an overlay moves (spine, chest, head, arms).
bool IsUpperBody(HumanoidBone bone) {
    switch (bone) {
    case HumanoidBone::Spine:
    case HumanoidBone::Chest:
    case HumanoidBone::Head:
    case HumanoidBone::UpperArmL:
    case HumanoidBone::LowerArmL:
    case HumanoidBone::HandL:
    case HumanoidBone::UpperArmR:
    case HumanoidBone::LowerArmR:
    case HumanoidBone::HandR:
        return true;
    default:
        return false;
    }
}
} // namespace

Animator::Animator() {
    HumanoidSkeleton::Palette(m_Pose, m_Palette);
    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
}

void Animator::Fields(FieldVisitor& v) {
    BR_FIELD(v, controller);
    BR_FIELD(v, speed);
    BR_FIELD(v, strideLength);
}

void Animator::Awake() { Evaluate(0.0f); }

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

void Animator::RefreshMatrices() const {
    if (!m_MatricesStale) return;
    m_MatricesStale = false;
    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
    HumanoidSkeleton::Palette(m_Pose, m_Palette);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    SyncParameters();
}

void Animator::SyncParameters() const {
    if (m_ParametersOf == controller.get() && (controller || m_Parameters.empty())) return;
    m_ParametersOf = controller.get();
    m_Parameters.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        if (!p.name.empty()) m_Parameters.push_back({p.name, p.type});
}

Animator::Parameter* Animator::Find(const std::string& name, Kind kind) {
    SyncParameters();
    for (auto& p : m_Parameters)
        if (p.name == name) return p.kind == kind ? &p : nullptr;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::string& name) const {
    SyncParameters();
    for (auto& p : m_Parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* p = Find(name, Kind::Float); p && std::isfinite(value)) p->f = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Find(name, Kind::Bool)) p->b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Find(name, Kind::Int)) p->i = value;
}
void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Find(name, Kind::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Find(name, Kind::Trigger)) p->b = false;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Float ? p->f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && (p->kind == Kind::Bool || p->kind == Kind::Trigger) ? p->b : false;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && p->kind == Kind::Int ? p->i : 0;
}
bool Animator::HasParameter(const std::string& name) const { return Find(name) != nullptr; }

float Animator::flinchWeight() const {
    if (m_FlinchTime < 0.0f || !controller) return 0.0f;
    const float rise = controller->overlayRise, length = controller->overlaySeconds;
    if (m_FlinchTime < rise) return m_FlinchTime / rise;
    return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (m_FlinchTime - rise) / (length - rise));
}

void Animator::ConsumeTriggers() {
    if (!controller) return;
    if (!controller->overlayTrigger.empty())
        if (auto* hit = Find(controller->overlayTrigger, Kind::Trigger); hit && hit->b) {
            hit->b = false;
            m_FlinchTime = 0.0f;
        }
    for (size_t i = 0; i < controller->poses.size(); ++i)
        if (auto* t = Find(controller->poses[i].trigger, Kind::Trigger); t && t->b) {
            t->b = false;
            m_PoseIndex = static_cast<int>(i) + 1;
            // A repeated trigger restarts its pose, with the same short cross-fade.
            m_FadeFrom = m_Pose;
            m_Fade = 0.0f;
            m_StateTime = 0.0f;
        }
}

HumanoidPose Animator::StatePose() const {
    const AnimatorController& c = *controller;
    switch (m_State) {
    case State::Jump: {
        if (c.jumpClips.empty()) break;
        size_t i = std::min(static_cast<size_t>(m_JumpVariant - 1), c.jumpClips.size() - 1);
        return PoseClips::Evaluate(c.jumpClips[i], {m_StateTime});
    }
    case State::Pose:
        if (m_PoseIndex < 1 || static_cast<size_t>(m_PoseIndex) > c.poses.size()) break;
        return PoseClips::Evaluate(c.poses[static_cast<size_t>(m_PoseIndex) - 1].clip, {m_StateTime});
    case State::Locomotion:
        break;
    }
    HumanoidPose idle = PoseClips::Evaluate(c.idleClip, {m_IdleTime, 0.0f, 0.0f, m_HurtWeight});
    if (m_RunWeight <= 0.001f) return idle;
    return HumanoidPose::Blend(idle, PoseClips::Evaluate(c.runClip, {m_StateTime, m_RunPhase, m_Stride, m_HurtWeight}),
                               m_RunWeight);
}

void Animator::Evaluate(float dt) {
    SyncParameters();
    if (!controller) return;
    const AnimatorController& c = *controller;
    dt = std::max(0.0f, dt * std::max(0.0f, speed));
    ConsumeTriggers();

    const float scale = std::max(0.01f, std::fabs(transform().lossyScale().y));
    // Pace and stride follow the figure's own size: a giant covers more ground per stride.
    const float pace = std::max(0.0f, RoleFloat(c.speedParameter)) / scale;
    if (pace > c.poseLeaveSpeed) m_PoseIndex = 0;

    const int jump = c.jumpParameter.empty() || c.jumpClips.empty() ? 0 : GetInteger(c.jumpParameter);
    State next = jump > 0 ? State::Jump : (m_PoseIndex > 0 ? State::Pose : State::Locomotion);
    int variant = jump > 0 ? std::min(jump, static_cast<int>(c.jumpClips.size())) : m_JumpVariant;
    if (next != m_State || (next == State::Jump && variant != m_JumpVariant)) {
        m_FadeFrom = m_Pose;
        m_Fade = 0.0f;
        m_StateTime = 0.0f;
        m_State = next;
    }
    m_JumpVariant = variant;
    m_StateTime += dt;
    m_IdleTime += dt;

    const float runTarget = Mathf::SmoothStep(0.0f, 1.0f, (pace - 0.3f) / 1.7f);
    m_RunWeight += (runTarget - m_RunWeight) * (1.0f - std::exp(-8.0f * dt));
    const bool limping = !c.limpParameter.empty() && GetBool(c.limpParameter);
    m_HurtWeight = Mathf::MoveTowards(m_HurtWeight, limping ? 1.0f : 0.0f, 3.0f * dt);
    const float stride = std::max(0.1f, strideLength);
    m_RunRate = std::clamp(pace / stride, 0.7f, 3.4f) * (1.0f - 0.2f * m_HurtWeight);
    m_Stride = std::clamp(0.35f + 0.65f * pace / 9.0f, 0.35f, 1.2f);
    m_RunPhase = std::fmod(m_RunPhase + dt * m_RunRate, 1.0f);

    HumanoidPose target = StatePose();
    m_Fade = std::min(1.0f, m_Fade + dt / c.blendSeconds);
    m_Pose = HumanoidPose::Blend(m_FadeFrom, target, Mathf::SmoothStep(0.0f, 1.0f, m_Fade));

    if (m_FlinchTime >= 0.0f) {
        m_FlinchTime += dt;
        if (m_FlinchTime >= c.overlaySeconds) m_FlinchTime = -1.0f;
    }
    if (float w = flinchWeight(); w > 0.0f) {
        HumanoidPose flinch = PoseClips::Evaluate(c.overlayClip, {});
        for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
            if (IsUpperBody(static_cast<HumanoidBone>(i)))
                m_Pose.rotations[i] =
                    Quaternion::Slerp(m_Pose.rotations[i], m_Pose.rotations[i] * flinch.rotations[i], w);
    }

    m_MatricesStale = true;
}

} // namespace engine
