#include "engine/render/Animator.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/HumanoidClips.h"
#include "engine/render/HumanoidSkeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float k_FadeSeconds = 0.2f;
constexpr float k_FlinchRise = 0.06f;
constexpr float k_FlinchSeconds = 0.45f;
/// Above this "Speed" a menu pose gives way to running.
constexpr float k_MenuLeaveSpeed = 0.5f;
const char* const k_MenuTriggers[6] = {"1", "2", "3", "4", "5", "6"};
} // namespace

Animator::Animator() {
    m_Parameters.push_back({"Speed", Kind::Float});
    m_Parameters.push_back({"Herido", Kind::Bool});
    m_Parameters.push_back({"JumpRandom", Kind::Int});
    m_Parameters.push_back({"Hit", Kind::Trigger});
    for (const char* name : k_MenuTriggers)
        m_Parameters.push_back({name, Kind::Trigger});
    HumanoidSkeleton::Palette(m_Pose, m_Palette);
    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
}

void Animator::Fields(FieldVisitor& v) {
    BR_FIELD(v, speed);
    BR_FIELD(v, strideLength);
}

void Animator::Awake() { Evaluate(0.0f); }

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

Animator::Parameter* Animator::Find(const std::string& name, Kind kind) {
    for (auto& p : m_Parameters)
        if (p.name == name) return p.kind == kind ? &p : nullptr;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::string& name) const {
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
    if (m_FlinchTime < 0.0f) return 0.0f;
    if (m_FlinchTime < k_FlinchRise) return m_FlinchTime / k_FlinchRise;
    return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (m_FlinchTime - k_FlinchRise) / (k_FlinchSeconds - k_FlinchRise));
}

void Animator::ConsumeTriggers() {
    if (auto* hit = Find("Hit", Kind::Trigger); hit && hit->b) {
        hit->b = false;
        m_FlinchTime = 0.0f;
    }
    for (int i = 0; i < 6; ++i)
        if (auto* t = Find(k_MenuTriggers[i], Kind::Trigger); t && t->b) {
            t->b = false;
            m_MenuIndex = i + 1;
            // A repeated trigger restarts its dance, with the same short cross-fade.
            m_FadeFrom = m_Pose;
            m_Fade = 0.0f;
            m_StateTime = 0.0f;
        }
}

HumanoidPose Animator::StatePose() const {
    switch (m_State) {
    case State::Jump:
        return HumanoidClips::Jump(m_JumpVariant, m_StateTime);
    case State::MenuPose:
        return HumanoidClips::Menu(m_MenuIndex, m_StateTime);
    case State::Locomotion:
        break;
    }
    HumanoidPose idle = HumanoidClips::Idle(m_IdleTime, m_HurtWeight);
    if (m_RunWeight <= 0.001f) return idle;
    return HumanoidPose::Blend(idle, HumanoidClips::Run(m_RunPhase, m_Stride, m_HurtWeight), m_RunWeight);
}

void Animator::Evaluate(float dt) {
    dt = std::max(0.0f, dt * std::max(0.0f, speed));
    ConsumeTriggers();

    const float scale = std::max(0.01f, std::fabs(transform().lossyScale().y));
    // Pace and stride follow the figure's own size: a giant covers more ground per stride.
    const float pace = std::max(0.0f, GetFloat("Speed")) / scale;
    if (pace > k_MenuLeaveSpeed) m_MenuIndex = 0;

    const int jump = GetInteger("JumpRandom");
    State next = jump > 0 ? State::Jump : (m_MenuIndex > 0 ? State::MenuPose : State::Locomotion);
    int variant = jump > 0 ? (jump == 1 ? 1 : 2) : m_JumpVariant;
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
    m_HurtWeight = Mathf::MoveTowards(m_HurtWeight, GetBool("Herido") ? 1.0f : 0.0f, 3.0f * dt);
    const float stride = std::max(0.1f, strideLength);
    m_RunRate = std::clamp(pace / stride, 0.7f, 3.4f) * (1.0f - 0.2f * m_HurtWeight);
    m_Stride = std::clamp(0.35f + 0.65f * pace / 9.0f, 0.35f, 1.2f);
    m_RunPhase = std::fmod(m_RunPhase + dt * m_RunRate, 1.0f);

    HumanoidPose target = StatePose();
    m_Fade = std::min(1.0f, m_Fade + dt / k_FadeSeconds);
    m_Pose = HumanoidPose::Blend(m_FadeFrom, target, Mathf::SmoothStep(0.0f, 1.0f, m_Fade));

    if (m_FlinchTime >= 0.0f) {
        m_FlinchTime += dt;
        if (m_FlinchTime >= k_FlinchSeconds) m_FlinchTime = -1.0f;
    }
    if (float w = flinchWeight(); w > 0.0f) {
        HumanoidPose flinch = HumanoidClips::Flinch();
        for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
            if (HumanoidClips::IsUpperBody(static_cast<HumanoidBone>(i)))
                m_Pose.rotations[i] =
                    Quaternion::Slerp(m_Pose.rotations[i], m_Pose.rotations[i] * flinch.rotations[i], w);
    }

    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
    HumanoidSkeleton::Palette(m_Pose, m_Palette);
}

} // namespace engine
