/*
 * Simulates, emits and draws particles on the CPU. Each LateUpdate passes the frame time to
 * Simulate, which ages and moves the live particles, drops the dead ones, then walks the frame
 * through EmitOver and Emit to add births at their moments within it. Submit and bounds read the
 * same particle list. Play and Stop mostly change flags and loop state; a stop action waits until
 * a Simulate finds this system and its children empty. Random values come from the system's own
 * seeded generator, so the order of draws shapes the result.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float k_Gravity = 9.81f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Takes the range in either order. Equal ends return without drawing a number, so widening a fixed
// range shifts the later draws of a seeded run.
float Between(RandomSource& r, Vector2 range) {
    return range.x == range.y ? range.x : r.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Expects keys in rising time order and holds the end values outside them. Keys of 1 at time 0 and
// 0 at time 1 give 0.75 at t 0.25. Where two keys share a time, t exactly there takes the first
// and a later t blends from the second, which makes a step.
template <class Key, class Value, class Get> Value Sample(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    return get(keys.back());
}

} // namespace

ParticleSystem::ParticleSystem() { castShadows = false; }
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    BR_FIELD(v, duration);
    BR_FIELD(v, looping);
    BR_FIELD(v, playOnAwake);
    BR_FIELD(v, startDelay);
    BR_FIELD(v, startLifetime);
    BR_FIELD(v, startSpeed);
    BR_FIELD(v, startSize);
    BR_FIELD(v, startSizeRandom);
    BR_FIELD(v, startRotation);
    BR_FIELD(v, angularVelocity);
    BR_FIELD(v, startColor);
    BR_FIELD(v, gravityModifier);
    BR_FIELD(v, drag);
    BR_FIELD(v, constantVelocity);
    BR_FIELD(v, simulationSpace);
    BR_FIELD_IN(v, maxParticles, 0, 10000);
    BR_FIELD(v, randomSeed);
    BR_FIELD(v, stopAction);
    BR_FIELD_IN(v, rateOverTime, 0.0f, 10000.0f);
    BR_FIELD(v, bursts);
    BR_FIELD(v, shape);
    BR_FIELD(v, shapeRadius);
    BR_FIELD(v, coneAngle);
    BR_FIELD(v, colorOverLifetime);
    BR_FIELD(v, sizeOverLifetime);
    BR_FIELD(v, additive);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Starts this system alone; a child system follows its own playOnAwake when it is enabled.
    if (playOnAwake) Play(false);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

// Resets the loop, delay and generator but keeps particles of an earlier run, which still count
// towards maxParticles.
void ParticleSystem::Restart() {
    ++m_PlayCount;
    // The casts through uint32_t keep a negative seed or id from setting the upper 32 bits.
    // Without a fixed seed, the play count makes the seed differ between plays.
    uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed))
                                    : (static_cast<uint64_t>(static_cast<uint32_t>(GetInstanceID())) << 20) ^
                                          static_cast<uint64_t>(m_PlayCount) * 0x9E3779B97F4A7C15ull;
    m_Random.InitState(seed);
    m_LoopTime = 0.0f;
    m_DelayLeft = std::max(0.0f, startDelay);
    m_EmitDebt = 0.0;
    // Otherwise the first step would spread births from where the emitter stood when it last
    // simulated.
    m_HasLastPosition = false;
}

void ParticleSystem::Play(bool withChildren) {
    m_StopActionPending = false;
    // Tests emission, not m_Playing, so a one-shot system that is only waiting for its last
    // particles to die starts again.
    if (!m_Emitting) {
        Restart();
        m_Playing = true;
        m_Emitting = true;
    }
    if (withChildren && transform().childCount() > 0)
        for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    // Must read m_Playing before it is cleared. Repeated calls then neither arm the action a
    // second time nor cancel one that is still waiting.
    if (m_Playing) m_StopActionPending = stopAction != ParticleStopAction::None;
    m_Emitting = false;
    m_Playing = false;
    if (clear) m_Particles.clear();
    // Game code may stop its effects every frame; skip the child search when there are none.
    if (withChildren && transform().childCount() > 0)
        for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    m_Particles.clear();
    if (withChildren)
        for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Clear(false);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps. A waiting
    // stop action does not run on such a step either.
    if (!(dt > 0.0f)) return;
    Vector3 here = transform().position();
    m_StepFrom = m_HasLastPosition ? m_StepTo : here;
    m_StepTo = here;
    m_HasLastPosition = true;

    Vector3 gravity{0.0f, -k_Gravity * gravityModifier, 0.0f};
    // Local particles turn with the emitter, so the pull is turned into its frame to keep pointing
    // down in the world.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // Clamped at zero because a long step could otherwise reverse the motion: drag 2 with dt 0.6
    // would give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += (p.velocity + constantVelocity) * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Dead particles go before emission, so their places under maxParticles are free for this
    // step's births.
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_Emitting) {
        float elapsed = 0.0f;
        // A delay that ends inside the frame leaves the rest for emission: with 0.01 s left and dt
        // 0.02, births start 0.01 s in.
        if (m_DelayLeft > 0.0f) {
            float d = std::min(m_DelayLeft, dt);
            m_DelayLeft -= d;
            elapsed += d;
        }
        const float loop = std::max(0.01f, duration);
        // Bounded, so that a tiny duration in a long frame cannot stall the frame.
        for (int pass = 0; pass < 10000 && elapsed < dt && m_Emitting; ++pass) {
            // Cuts the frame at the loop's end. With a loop of 1 s, m_LoopTime 0.9 and dt 0.25,
            // the spans are 0.1 and 0.15. EmitOver reads m_LoopTime as the span's start, so it
            // must run before the time advances.
            float span = std::min(dt - elapsed, loop - m_LoopTime);
            EmitOver(elapsed, span, dt);
            m_LoopTime += span;
            elapsed += span;
            if (m_LoopTime >= loop) {
                if (looping) {
                    m_LoopTime = 0.0f;
                } else {
                    m_LoopTime = loop;
                    m_Emitting = false;
                }
            }
        }
    }
    // Only a natural end gets here, since Stop clears m_Playing and arms the action itself.
    if (m_Playing && !IsAlive()) {
        m_Playing = false;
        m_StopActionPending = stopAction != ParticleStopAction::None;
    }
    // An effect's child systems (smoke after the flash) may outlive the root's own particles.
    if (m_StopActionPending && !IsAlive() && !ChildrenAlive()) {
        m_StopActionPending = false;
        ApplyStopAction();
    }
}

bool ParticleSystem::ChildrenAlive() const {
    if (transform().childCount() == 0) return false;
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
        if (child != this && child->IsAlive()) return true;
    return false;
}

// Emits what falls due in one stretch of the loop. `from` and `frameEnd` are seconds within the
// frame, while burst times are seconds within the loop; t - loopFrom converts between them.
void ParticleSystem::EmitOver(float from, float span, float frameEnd) {
    const float loopFrom = m_LoopTime, loopTo = m_LoopTime + span;
    // Emitting stops at the cap anyway (without drawing numbers), so huge counts end early.
    auto full = [this] { return static_cast<int>(m_Particles.size()) >= std::max(0, maxParticles); };
    for (const ParticleBurst& b : bursts) {
        const bool spaced = b.interval > 0.0f;
        const long long cycles = std::max(1, b.cycles);
        // Cycles without a gap all fire at the burst's time.
        const long long count = static_cast<long long>(std::max(0, b.count)) * (spaced ? 1 : cycles);
        // A cycle fires when its time lies in [loopFrom, loopTo), so one on the border of two
        // spans fires once. Cycles past the loop's end are dropped: time 0, interval 0.5 and 3
        // cycles in a 1 s loop fire at 0 and 0.5 only.
        for (long long j = 0; j < (spaced ? cycles : 1); ++j) {
            float t = b.time + static_cast<float>(j) * (spaced ? b.interval : 0.0f);
            if (t >= loopTo) break;
            if (t < loopFrom) continue;
            for (long long k = 0; k < count && !full(); ++k)
                Emit(from + (t - loopFrom), frameEnd);
        }
    }
    if (rateOverTime > 0.0f && std::isfinite(rateOverTime)) {
        // The debt is the fraction of a particle left over from earlier spans. Rate 10, debt 0.4
        // and span 0.25 give 2.9: two births, 0.06 and 0.16 s into the span, and a new debt of
        // 0.9.
        double total = m_EmitDebt + static_cast<double>(rateOverTime) * span;
        // The small allowance keeps float steps like 100 × 0.02 from landing just short of a whole count.
        auto n = static_cast<long long>(std::floor(total + 1e-6));
        for (long long k = 1; k <= n && !full(); ++k)
            Emit(from + static_cast<float>((static_cast<double>(k) - m_EmitDebt) / rateOverTime), frameEnd);
        // Takes off the whole count even when the cap cut births short, so missed particles are
        // not made up later.
        m_EmitDebt = total - static_cast<double>(n);
    }
}

void ParticleSystem::Emit(float emitTime, float frameEnd) {
    if (static_cast<int>(m_Particles.size()) >= std::max(0, maxParticles)) return;
    RandomSource& r = m_Random;
    Particle p;
    // The lower limit keeps age / lifetime from dividing by zero in bounds and Submit.
    p.lifetime = std::max(0.001f, Between(r, startLifetime));
    float speed = Between(r, startSpeed);
    p.size = std::max(0.0f, startSize * Between(r, startSizeRandom));
    p.rotation = Between(r, startRotation);
    p.angularVelocity = Between(r, angularVelocity);
    p.color = startColor;

    Vector3 pos, dir;
    switch (shape) {
    case ParticleShape::Point:
        dir = r.OnUnitSphere();
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
        dir = r.OnUnitSphere();
        if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
        pos = dir * (shapeRadius * r.Value());
        break;
    case ParticleShape::Cone: {
        float a = r.Range(0.0f, 2.0f * Mathf::PI);
        // The square root evens out the spread: a draw of 0.25 lands at half the radius, inside
        // which lies a quarter of the disc's area.
        float f = std::sqrt(r.Value());
        pos = Vector3{std::cos(a), 0.0f, std::sin(a)} * (shapeRadius * f);
        // Particles from the rim lean out by the full angle, those from the centre fly straight up.
        float tilt = Mathf::Clamp(coneAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * f;
        dir = {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
        break;
    }
    }

    if (simulationSpace == ParticleSimulationSpace::World) {
        float f = frameEnd > 0.0f ? Mathf::Clamp01(emitTime / frameEnd) : 1.0f;
        // TransformPoint uses the emitter's place at the end of the step, so the birth is shifted
        // back along the path. For a move from x 0 to 1 and f 0.25, the shift is -0.75. Rotation
        // and scale are not blended.
        pos = transform().TransformPoint(pos) + (Vector3::LerpUnclamped(m_StepFrom, m_StepTo, f) - m_StepTo);
        dir = transform().TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    // Born part-way through the step: catch up on the time it has already lived.
    p.age = std::max(0.0f, frameEnd - emitTime);
    // Keeps age below lifetime for each stored particle. The random numbers are already drawn by
    // now, so the sequence moves on even for a particle dropped here.
    if (p.age >= p.lifetime) return;
    p.position += (p.velocity + constantVelocity) * p.age;
    p.rotation += p.angularVelocity * p.age;
    m_Particles.push_back(p);
}

// Simulate calls this last, with the pending flag already cleared, so one stop acts once. It
// affects the whole object, not just this component.
void ParticleSystem::ApplyStopAction() {
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object::Destroy(&gameObject());
        break;
    }
}

// Follows the same rules as Sample but blends with Color::Lerp. White is the neutral result, since
// Submit multiplies it into the particle's colour.
Color ParticleSystem::ColorAt(float life) const {
    if (colorOverLifetime.empty()) return Color::White();
    if (life <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (size_t i = 1; i < colorOverLifetime.size(); ++i)
        if (life <= colorOverLifetime[i].time) {
            const auto &a = colorOverLifetime[i - 1], &b = colorOverLifetime[i];
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0.0f ? (life - a.time) / span : 1.0f);
        }
    return colorOverLifetime.back().color;
}

float ParticleSystem::SizeAt(float life) const {
    return Sample(sizeOverLifetime, life, 1.0f, [](const ParticleSizeKey& k) { return k.size; });
}

Bounds ParticleSystem::bounds() const {
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    Bounds b;
    b.center = transform().position();
    // The first particle replaces the starting box, so the object's own position does not stretch
    // the bounds when particles have drifted away.
    bool first = true;
    for (const Particle& p : m_Particles) {
        Vector3 w = local ? transform().TransformPoint(p.position) : p.position;
        Vector3 h = Vector3::One() * (p.size * SizeAt(p.age / p.lifetime) * 0.5f);
        Bounds one;
        one.center = w;
        one.extents = h;
        if (first)
            b = one;
        else
            b.Encapsulate(one);
        first = false;
    }
    return b;
}

void ParticleSystem::Submit(RenderQueue& queue) {
    if (m_Particles.empty()) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    // A member rather than a local, so its storage is reused from frame to frame.
    m_Submitted.clear();
    m_Submitted.reserve(m_Particles.size());
    for (const Particle& p : m_Particles) {
        float life = p.age / p.lifetime;
        BillboardParticle b;
        b.position = local ? transform().TransformPoint(p.position) : p.position;
        b.size = p.size * SizeAt(life);
        b.color = Multiply(p.color, ColorAt(life));
        b.rotation = p.rotation;
        m_Submitted.push_back(b);
    }
    auto material = sharedMaterial();
    queue.AddParticles(m_Submitted, material.get(), additive);
}

} // namespace engine
