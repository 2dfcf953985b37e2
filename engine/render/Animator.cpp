/*
 * Turns named parameters into a humanoid pose in two stages. Evaluate binds the controller's
 * names, consumes triggers, picks a state and advances the clocks in m_Play, then copies them to
 * m_Posed and marks pose and matrices stale. RefreshPose and RefreshMatrices do the costly part on
 * first request, from that copy, the binding and m_FadeFrom. Code that changes the binding or the
 * fade source must therefore build the owed pose first, as SyncParameters and FadeFromCurrentPose
 * do.
 */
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
    // Both stale flags start false, so the matrices are filled here for callers that ask before
    // any evaluation.
    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
    HumanoidSkeleton::Palette(m_BoneMatrices, m_Palette);
}

void Animator::Fields(FieldVisitor& v) {
    BR_FIELD(v, controller);
    BR_FIELD(v, speed);
    BR_FIELD(v, strideLength);
}

void Animator::Awake() { Evaluate(0.0f); }

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

void Animator::RefreshPose() const {
    if (!m_PoseStale) return;
    m_PoseStale = false;
    // Reads m_Posed, not m_Play: ConsumeTriggers may already have put a new poseIndex in m_Play
    // while the previous evaluation's pose is still owed.
    m_Pose = HumanoidPose::Blend(m_FadeFrom, StatePose(m_Posed), Mathf::SmoothStep(0.0f, 1.0f, m_Posed.fade));
    if (m_PosedFlinch > 0.0f) {
        // The overlay clip is sampled with the same default arguments each time; the flinch moves
        // only through its weight.
        HumanoidPose flinch = PoseClips::Play(m_Binding.overlayClip, {});
        for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
            if (IsUpperBody(static_cast<HumanoidBone>(i)))
                m_Pose.rotations[i] =
                    Quaternion::Slerp(m_Pose.rotations[i], m_Pose.rotations[i] * flinch.rotations[i], m_PosedFlinch);
    }
}

void Animator::RefreshMatrices() const {
    RefreshPose();
    // The matrices need their own flag, because pose() clears only the pose's.
    if (!m_MatricesStale) return;
    m_MatricesStale = false;
    HumanoidSkeleton::ModelMatrices(m_Pose, m_BoneMatrices);
    HumanoidSkeleton::Palette(m_BoneMatrices, m_Palette);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    SyncParameters();
}

// The first parameter of that name decides: if its kind does not fit, the result is -1 even when a
// later duplicate would. Empty names are not stored, so an empty role name also gives -1.
int Animator::IndexOf(const std::string& name, Kind kind, Kind alsoKind) const {
    for (size_t i = 0; i < m_ParameterNames.size(); ++i)
        if (m_ParameterNames[i] == name)
            return m_Parameters[i].kind == kind || m_Parameters[i].kind == alsoKind ? static_cast<int>(i) : -1;
    return -1;
}

void Animator::SyncParameters() const {
    // For a controller already bound this stops here, which keeps the parameter values set so far.
    if (m_ParametersOf.get() == controller.get() && (controller || m_Parameters.empty())) return;
    // The pose still owed belongs to the clips it was evaluated with.
    RefreshPose();
    m_ParametersOf = controller;
    m_Parameters.clear();
    m_ParameterNames.clear();
    // The old indices would point at the wrong entries of the new parameter list.
    m_Binding = {};
    if (!controller) return;
    const AnimatorController& c = *controller;
    for (const AnimatorParameter& p : c.parameters)
        if (!p.name.empty()) {
            m_ParameterNames.push_back(p.name);
            m_Parameters.push_back({p.type});
        }
    m_Binding.speed = IndexOf(c.speedParameter, Kind::Float, Kind::Float);
    // A limp reads like GetBool, so a trigger of that name works too.
    m_Binding.limp = IndexOf(c.limpParameter, Kind::Bool, Kind::Trigger);
    m_Binding.jump = IndexOf(c.jumpParameter, Kind::Int, Kind::Int);
    m_Binding.overlay = IndexOf(c.overlayTrigger, Kind::Trigger, Kind::Trigger);
    m_Binding.idleClip = PoseClips::Find(c.idleClip);
    m_Binding.runClip = PoseClips::Find(c.runClip);
    m_Binding.overlayClip = PoseClips::Find(c.overlayClip);
    // An unknown clip keeps its place as a null entry, so jump value 2 still means the second
    // clip.
    for (const std::string& clip : c.jumpClips)
        m_Binding.jumpClips.push_back(PoseClips::Find(clip));
    for (const AnimatorPose& p : c.poses) {
        m_Binding.poseTriggers.push_back(IndexOf(p.trigger, Kind::Trigger, Kind::Trigger));
        m_Binding.poseClips.push_back(PoseClips::Find(p.clip));
    }
}

Animator::Parameter* Animator::Find(const std::string& name, Kind kind) {
    SyncParameters();
    for (size_t i = 0; i < m_ParameterNames.size(); ++i)
        if (m_ParameterNames[i] == name) return m_Parameters[i].kind == kind ? &m_Parameters[i] : nullptr;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::string& name) const {
    SyncParameters();
    for (size_t i = 0; i < m_ParameterNames.size(); ++i)
        if (m_ParameterNames[i] == name) return &m_Parameters[i];
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    // A NaN or infinite value is dropped and the previous one stays.
    if (auto* p = Find(name, Kind::Float); p && std::isfinite(value)) p->f = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Find(name, Kind::Bool)) p->b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Find(name, Kind::Int)) p->i = value;
}
void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Find(name, Kind::Trigger)) {
        p->b = true;
        m_TriggerSet = true;
    }
}
void Animator::ResetTrigger(const std::string& name) {
    // m_TriggerSet may stay true; the next evaluation then scans once and finds nothing pending.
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

// Rises linearly, then eases out. With a rise of 0.06 and a length of 0.45, the weight is 0.5 at
// 0.03 s, 1 at 0.06 s and 0.5 again at 0.255 s. The divisions rely on the clamps in
// AnimatorController::OnLoaded.
float Animator::flinchWeight() const {
    if (m_FlinchTime < 0.0f || !controller) return 0.0f;
    const float rise = controller->overlayRise, length = controller->overlaySeconds;
    if (m_FlinchTime < rise) return m_FlinchTime / rise;
    return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (m_FlinchTime - rise) / (length - rise));
}

void Animator::FadeFromCurrentPose() {
    RefreshPose();
    // The source may itself be a half-finished blend, so interrupting a cross-fade causes no jump.
    m_FadeFrom = m_Pose;
    m_Play.fade = 0.0f;
    m_Play.stateTime = 0.0f;
}

void Animator::ConsumeTriggers() {
    // Only a trigger set since the last evaluation can be pending: the rest were consumed or are no
    // role's, and no evaluation takes those.
    if (!m_TriggerSet) return;
    m_TriggerSet = false;
    if (m_Binding.overlay >= 0)
        if (Parameter& hit = m_Parameters[static_cast<size_t>(m_Binding.overlay)]; hit.b) {
            hit.b = false;
            m_FlinchTime = 0.0f;
        }
    // If several pose triggers are pending, all are consumed and the last one in the list wins.
    for (size_t i = 0; i < m_Binding.poseTriggers.size(); ++i) {
        const int index = m_Binding.poseTriggers[i];
        if (index < 0 || !m_Parameters[static_cast<size_t>(index)].b) continue;
        m_Parameters[static_cast<size_t>(index)].b = false;
        m_Play.poseIndex = static_cast<int>(i) + 1;
        // A repeated trigger restarts its pose, with the same short cross-fade.
        FadeFromCurrentPose();
    }
}

HumanoidPose Animator::StatePose(const Playhead& at) const {
    const Binding& b = m_Binding;
    switch (at.state) {
    case State::Jump: {
        if (b.jumpClips.empty()) break;
        // The variant is 1-based: variant 2 plays index 1.
        size_t i = std::min(static_cast<size_t>(at.jumpVariant - 1), b.jumpClips.size() - 1);
        return PoseClips::Play(b.jumpClips[i], {at.stateTime});
    }
    case State::Pose:
        // SyncParameters does not reset the playhead, so poseIndex can exceed the list of a newly
        // set controller; locomotion is played then.
        if (at.poseIndex < 1 || static_cast<size_t>(at.poseIndex) > b.poseClips.size()) break;
        return PoseClips::Play(b.poseClips[static_cast<size_t>(at.poseIndex) - 1], {at.stateTime});
    case State::Locomotion:
        break;
    }
    // Idle has its own clock because stateTime restarts at every state change.
    HumanoidPose idle = PoseClips::Play(b.idleClip, {at.idleTime, 0.0f, 0.0f, at.hurtWeight});
    if (at.runWeight <= 0.001f) return idle;
    return HumanoidPose::Blend(idle, PoseClips::Play(b.runClip, {at.stateTime, at.runPhase, at.stride, at.hurtWeight}),
                               at.runWeight);
}

void Animator::Evaluate(float dt) {
    SyncParameters();
    if (!controller) return;
    const AnimatorController& c = *controller;
    const Binding& b = m_Binding;
    // A negative speed freezes playback; it does not run it backwards.
    dt = std::max(0.0f, dt * std::max(0.0f, speed));
    ConsumeTriggers();

    // The absolute value handles mirrored figures, and the floor keeps a flattened one from
    // dividing by zero.
    const float scale = std::max(0.01f, std::fabs(transform().lossyScale().y));
    // Pace and stride follow the figure's own size: a giant covers more ground per stride.
    const float pace = std::max(0.0f, ParameterFloat(b.speed)) / scale;
    // Runs after ConsumeTriggers, so a pose triggered while running is dropped at once. At scale 2
    // a speed of 0.8 gives pace 0.4, which stays under a limit of 0.5.
    if (pace > c.poseLeaveSpeed) m_Play.poseIndex = 0;

    const int jumpClips = static_cast<int>(b.jumpClips.size());
    const int jump = b.jump < 0 || jumpClips == 0 ? 0 : m_Parameters[static_cast<size_t>(b.jump)].i;
    // A jump outranks a pose but leaves poseIndex alone, so a pose that is still set starts again
    // after landing.
    State next = jump > 0 ? State::Jump : (m_Play.poseIndex > 0 ? State::Pose : State::Locomotion);
    // Clamped before the comparison below: with three clips, going from 3 to 5 stays variant 3 and
    // starts no new fade.
    int variant = jump > 0 ? std::min(jump, jumpClips) : m_Play.jumpVariant;
    if (next != m_Play.state || (next == State::Jump && variant != m_Play.jumpVariant)) {
        FadeFromCurrentPose();
        m_Play.state = next;
    }
    m_Play.jumpVariant = variant;
    m_Play.stateTime += dt;
    m_Play.idleTime += dt;

    // Locomotion is all idle up to pace 0.3 and all run from 2.0.
    const float runTarget = Mathf::SmoothStep(0.0f, 1.0f, (pace - 0.3f) / 1.7f);
    if (dt != m_EaseDt) {
        m_EaseDt = dt;
        // The exponential makes easing independent of frame rate: one step of 0.1 s closes 55% of
        // the gap, and so do two of 0.05 s.
        m_Ease = 1.0f - std::exp(-8.0f * dt);
    }
    m_Play.runWeight += (runTarget - m_Play.runWeight) * m_Ease;
    const bool limping = b.limp >= 0 && m_Parameters[static_cast<size_t>(b.limp)].b;
    m_Play.hurtWeight = Mathf::MoveTowards(m_Play.hurtWeight, limping ? 1.0f : 0.0f, 3.0f * dt);
    const float stride = std::max(0.1f, strideLength);
    // With a stride of 3.4, pace 6.8 gives 2 cycles per second, or 1.6 at full limp.
    m_RunRate = std::clamp(pace / stride, 0.7f, 3.4f) * (1.0f - 0.2f * m_Play.hurtWeight);
    // Stride grows from 0.35 at rest to 1 at pace 9 and is capped at 1.2.
    m_Play.stride = std::clamp(0.35f + 0.65f * pace / 9.0f, 0.35f, 1.2f);
    m_Play.runPhase = std::fmod(m_Play.runPhase + dt * m_RunRate, 1.0f);
    m_Play.fade = std::min(1.0f, m_Play.fade + dt / c.blendSeconds);

    if (m_FlinchTime >= 0.0f) {
        m_FlinchTime += dt;
        if (m_FlinchTime >= c.overlaySeconds) m_FlinchTime = -1.0f;
    }

    // Copied last, once all clocks have moved, so a pose built later matches this evaluation.
    m_Posed = m_Play;
    m_PosedFlinch = flinchWeight();
    m_PoseStale = true;
    m_MatricesStale = true;
}

} // namespace engine
