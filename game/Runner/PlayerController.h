#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class SphereCollider;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
} // namespace engine

namespace RizevOderer::Runner {

/// The player's runner: runs down the centre line at a pace set by speed-ups, hurt slow-downs and
/// the normal pace, and brakes to a standstill once the race is over for it.
class PlayerController : public engine::Component {
  public:
    enum class PlayerSpeedPreset { Slow = 0, Medium = 1, Fast = 2, Custom = 3 };

    BR_COMPONENT(PlayerController)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static PlayerController* Instance() { return s_Instance.Get(); }

    engine::Transform* cachedTransform() const { return m_Transform.Get(); }
    float Speed() const { return m_Speed; }
    float TargetSpeed() const { return m_TargetSpeed; }
    float MinimumScale() const { return k_MinimumScale; }
    engine::Vector3 Scale() const { return m_Scale; }
    engine::Vector3 TargetScale() const { return m_TargetScale; }
    engine::Vector3 DefaultScale() const { return m_DefaultScale; }
    float StartHeight() const { return m_StartHeight; }
    float TargetPosition() const { return m_TargetPosition; }
    float MaxXPosition() const { return m_MaxXPosition; }
    bool EndReached() const { return endReached; }
    float RunUntil() const { return runUntil; }

    /// The preset pace (units per second), or m_CustomPlayerSpeed for Custom.
    float GetDefaultSpeed() const;
    void ResetSpeed();
    /// Adds to the target pace, floored at 0.
    void AdjustSpeed(float speed);
    /// Adds to every axis of the target size, each floored at the minimum size.
    void AdjustScale(float scale);
    void ResetScale();
    /// The runner's position raised by how much taller than its set-up height it has grown.
    engine::Vector3 GetPlayerTop() const;
    /// Back to the start at speed 0 and the set-up size.
    void ResetPlayer();
    /// The race is over for the runner: it brakes to a standstill and stays there.
    void Stop() { endReached = true; }
    /// Starts or extends a speed-up; nothing while hurt.
    void SpeedUp();
    /// Ends any speed-up and starts or extends a hurt slow-down.
    void SpeedDown();
    /// Roulette power-ups, each for itemTime seconds. The first one to run out ends every power-up
    /// effect active at that moment.
    void TripleWeapon(float itemTime);
    void GrenadeWeapon(float itemTime);
    void Shield(float itemTime);
    /// Rams through destructibles with the shield or in the end dash; a trap knocks the runner out;
    /// any other destructible hurts it.
    void OnTriggerEnter(engine::Collider& other) override;
    /// The end-of-race dash with power p (0..1, floored at 0.5): end mode, growth to 4-7 times the
    /// unit size, the side camera, sparkles, and +power to the target speed every 0.1 s until the end.
    void ScaleSpeedEndGame(float p);
    void SetMaxXPosition(float levelWidth);
    void SetDeltaPosition(float normalizedDeltaPosition);
    void CancelMovement() { m_HasInput = false; }

    // Pace rules, units per second.
    static constexpr float k_SpeedUpPace = 12.0f;
    static constexpr float k_HurtPace = 3.0f;
    static constexpr float k_NormalPace = 9.0f;
    static constexpr float k_ShieldBonus = 3.0f;
    /// The end dash: weakest power, and seconds between its speed additions.
    static constexpr float k_MinimumPower = 0.5f;
    static constexpr float k_DashStep = 0.1f;

    PlayerSpeedPreset m_PlayerSpeed = PlayerSpeedPreset::Medium;
    float m_CustomPlayerSpeed = 10.0f;
    float m_AccelerationSpeed = 10.0f;
    float m_DecelerationSpeed = 20.0f;
    float m_HorizontalSpeedFactor = 0.5f;
    float m_ScaleVelocity = 2.0f;
    bool m_AutoMoveForward = true;
    /// Set by the shield power-up (combat).
    bool shieldActivated = false;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    /// Sparkles played during a speed-up and the power dash.
    engine::Ref<engine::ParticleSystem> stars1;
    engine::Ref<engine::ParticleSystem> stars2;
    /// The shield bubble (carries the shield effect) and the extra collider on while it is up.
    engine::Ref<engine::GameObject> bubbleShield;
    engine::Ref<engine::SphereCollider> sphereCollider;
    /// Body renderer; a wreck copies its colour.
    engine::Ref<engine::Renderer> renderer;
    /// Seconds of one speed-up and of one hurt slow-down.
    int speedUpTime = 2;
    int speedDownTime = 2;
    /// Aura shown while a roulette weapon is active.
    engine::Ref<engine::GameObject> itemAura;
    /// Game time when the current hurt slow-down ends.
    float runHerido = 0.0f;

  private:
    void SetUp();
    float PaceTarget(float now);
    void PlayStars(bool play);
    engine::Routine EndGameRun();
    engine::Routine BackToNormalShot(float time);
    void ToggleShieldEffect();

    static engine::Ref<PlayerController> s_Instance;
    static constexpr float k_MinimumScale = 0.1f;
    static constexpr const char* s_Speed = "Speed";
    static constexpr float k_HalfWidth = 0.5f;

    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 m_LastPosition;
    engine::Vector3 m_StartPosition;
    float m_StartHeight = 1.0f;
    bool endReached = false;
    float power = -1.0f;
    bool m_HasInput = false;
    float m_MaxXPosition = 0.0f;
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    float m_TargetPosition = 0.0f;
    float m_Speed = 0.0f;
    float m_TargetSpeed = 0.0f;
    engine::Vector3 m_Scale = engine::Vector3::One();
    engine::Vector3 m_TargetScale = engine::Vector3::One();
    engine::Vector3 m_DefaultScale = engine::Vector3::One();
    float runUntil = 0.0f;
};

} // namespace RizevOderer::Runner
