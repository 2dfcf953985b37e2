#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Runner/RunnerMotion.h"
#include "game/Runner/ShopCatalog.h"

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
    using PlayerSpeedPreset = RunnerMotion::PlayerSpeedPreset;

    BR_COMPONENT(PlayerController)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static PlayerController* Instance() { return s_Instance.Get(); }

    engine::Transform* cachedTransform() const { return motion.cachedTransform(); }
    float Speed() const { return motion.m_Speed; }
    float TargetSpeed() const { return motion.m_TargetSpeed; }
    float MinimumScale() const { return RunnerMotion::k_MinimumScale; }
    engine::Vector3 Scale() const { return motion.m_Scale; }
    engine::Vector3 TargetScale() const { return motion.m_TargetScale; }
    engine::Vector3 DefaultScale() const { return motion.m_DefaultScale; }
    float StartHeight() const { return motion.m_StartHeight; }
    float TargetPosition() const { return motion.m_TargetPosition; }
    float MaxXPosition() const { return motion.m_MaxXPosition; }
    bool EndReached() const { return endReached; }
    float RunUntil() const { return runUntil; }

    float GetDefaultSpeed() const { return motion.GetDefaultSpeed(); }
    void ResetSpeed() { motion.ResetSpeed(); }
    void AdjustSpeed(float speed) { motion.AdjustSpeed(speed); }
    void AdjustScale(float scale) { motion.AdjustScale(scale); }
    void ResetScale() { motion.ResetScale(); }
    engine::Vector3 GetPlayerTop() const { return motion.GetPlayerTop(); }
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
    void SetMaxXPosition(float levelWidth) { motion.SetMaxXPosition(levelWidth); }
    void SetDeltaPosition(float normalizedDeltaPosition) { motion.SetDeltaPosition(normalizedDeltaPosition); }
    void CancelMovement() { motion.CancelMovement(); }

    // Pace rules, units per second.
    static constexpr float k_SpeedUpPace = 12.0f;
    static constexpr float k_HurtPace = 3.0f;
    static constexpr float k_NormalPace = 9.0f;
    static constexpr float k_ShieldBonus = 3.0f;
    /// The end dash: weakest power, and seconds between its speed additions.
    static constexpr float k_MinimumPower = 0.5f;
    static constexpr float k_DashStep = 0.1f;

    /// Presets, pace, size, steering and facing, shared with the opponents; holds m_PlayerSpeed,
    /// m_AutoMoveForward and the other motion fields.
    RunnerMotion motion;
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
    /// The shop's goods: the stored wardrobe's outfit colours the body (and its trim), its cannon colour
    /// the renderers listed here, when the runner starts. None set: the runner's own look.
    std::shared_ptr<ShopCatalog> m_Catalog;
    std::vector<engine::Ref<engine::Renderer>> m_CannonRenderers;
    /// Game time when the current hurt slow-down ends.
    float runHerido = 0.0f;

    /// Puts on what the stored wardrobe says it wears.
    void WearWardrobe();

  private:
    void SetUp();
    float PaceTarget(float now);
    void PlayStars(bool play);
    engine::Routine EndGameRun();
    engine::Routine BackToNormalShot(float time);
    void ToggleShieldEffect();

    static engine::Ref<PlayerController> s_Instance;
    bool endReached = false;
    float power = -1.0f;
    float runUntil = 0.0f;
};

} // namespace RizevOderer::Runner
