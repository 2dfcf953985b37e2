#pragma once
#include "engine/core/Color.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleColorKey.h"
#include "engine/render/ParticleShape.h"
#include "engine/render/ParticleSimulationSpace.h"
#include "engine/render/ParticleSizeKey.h"
#include "engine/render/ParticleStopAction.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// Camera-facing particles simulated on the CPU on scaled game time, once per frame after every
/// Update. Emits at a steady rate and in bursts while playing; Stop ends emission and lets the live
/// particles finish. Draws with its first material (none: a soft round dot).
class ParticleSystem : public Renderer {
  public:
    ParticleSystem();
    ~ParticleSystem() override;
    BR_COMPONENT(ParticleSystem)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Starts emitting (this system and, by default, those on child objects). A system already
    /// playing carries on; a stopped or finished one starts its loop again.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Runs the simulation forward by `dt` seconds of its own time (LateUpdate calls it each frame).
    void Simulate(float dt);

    /// From Play until Stop, or until a non-looping system has emitted everything and its last
    /// particle has died. The stop action runs once it has stopped and no particle is left in it or
    /// in its child systems.
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    /// Emitting or holding live particles.
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    /// Seconds into the current loop.
    float time() const { return m_LoopTime; }

    Bounds bounds() const override;
    void Submit(RenderQueue& queue) override;

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    /// Plays when its object becomes active.
    bool playOnAwake = true;
    float startDelay = 0.0f;
    /// Seconds each particle lives, drawn between x and y.
    Vector2 startLifetime{1.0f, 1.0f};
    /// Units per second along the shape's direction, drawn between x and y.
    Vector2 startSpeed{5.0f, 5.0f};
    /// Full width in world units (game code may scale it with its owner).
    float startSize = 1.0f;
    /// Each particle's size is startSize times a factor drawn between x and y.
    Vector2 startSizeRandom{1.0f, 1.0f};
    /// Degrees, drawn between x and y; and the spin in degrees per second.
    Vector2 startRotation{0.0f, 0.0f};
    Vector2 angularVelocity{0.0f, 0.0f};
    Color startColor = Color::White();
    /// Multiplies the 9.81 units/s² pull towards -y.
    float gravityModifier = 0.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    /// Added to every particle's own velocity, in the simulation space.
    Vector3 constantVelocity;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    /// 0 draws a fresh seed on every Play (from the object's id, never from the game's random source).
    int randomSeed = 0;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Emission.
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.5f;
    /// Half-angle of the cone in degrees.
    float coneAngle = 25.0f;

    // Over each particle's life (empty lists keep start colour and size).
    std::vector<ParticleColorKey> colorOverLifetime;
    std::vector<ParticleSizeKey> sizeOverLifetime;
    /// Adds light instead of covering it (sparkles, fire); otherwise alpha blended (smoke).
    bool additive = false;

  private:
    void Restart();
    void EmitOver(float from, float span, float frameEnd);
    void Emit(float emitTime, float frameEnd);
    bool ChildrenAlive() const;
    void ApplyStopAction();
    Color ColorAt(float life) const;
    float SizeAt(float life) const;

    std::vector<Particle> m_Particles;
    std::vector<BillboardParticle> m_Submitted;
    RandomSource m_Random;
    bool m_Playing = false;
    bool m_Emitting = false;
    bool m_StopActionPending = false;
    float m_LoopTime = 0.0f;
    float m_DelayLeft = 0.0f;
    double m_EmitDebt = 0.0;
    int m_PlayCount = 0;
    /// Emitter position at the start and end of the step being simulated (world-space births are
    /// spread along the way, so a moving emitter leaves an even trail).
    Vector3 m_StepFrom;
    Vector3 m_StepTo;
    bool m_HasLastPosition = false;
};

} // namespace engine
