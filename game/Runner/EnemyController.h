#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/Runner/OverheadDisplay.h"
#include "game/Runner/RaceRandom.h"
#include "game/Runner/RunnerMotion.h"

#include <vector>

namespace engine {
class Animator;
class Renderer;
class SkinnedMeshRenderer;
} // namespace engine

namespace RizevOderer::Runner {

/// One computer-controlled opponent: runs forward on its own and every few seconds picks a new
/// random pace and lane to drift towards; reports its knock-out and its finish to the race manager.
class EnemyController : public engine::Component {
  public:
    using PlayerSpeedPreset = RunnerMotion::PlayerSpeedPreset;

    BR_COMPONENT(EnemyController)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Gives the body renderer one of `colors`, chosen uniformly.
    void RandomColor();
    /// Started by a jump trigger after it has thrown the runner: arms the landing test after half a second.
    engine::Routine jumping();
    /// Counts the knock-out once in the stored total and reports it to the race manager.
    void hasDied();
    /// Reports crossing the finish line.
    void hasFinished();
    /// Whether a runner at this height is back on the ground (tested in double precision).
    static bool OnGround(float y) { return static_cast<double>(y) <= k_LandingHeight; }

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
    float NextMovement() const { return nextMovement; }
    bool HasDiedVar() const { return hasDiedVar; }
    float GetDefaultSpeed() const { return motion.GetDefaultSpeed(); }
    void ResetSpeed() { motion.ResetSpeed(); }
    void AdjustSpeed(float speed) { motion.AdjustSpeed(speed); }
    void AdjustScale(float scale) { motion.AdjustScale(scale); }
    void ResetScale() { motion.ResetScale(); }
    engine::Vector3 GetPlayerTop() const { return motion.GetPlayerTop(); }
    void SetDeltaPosition(float normalizedDeltaPosition) { motion.SetDeltaPosition(normalizedDeltaPosition); }
    void CancelMovement() { motion.CancelMovement(); }
    void SetMaxXPosition(float levelWidth) { motion.SetMaxXPosition(levelWidth); }
    void ResetPlayer() {}

    /// Receives "Speed" and "JumpRandom"; a knock-out fires its "Hit".
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    /// Presets, pace, size, steering and facing, shared with the player's runner; its
    /// m_AutoMoveForward is false while airborne after a jump trigger.
    RunnerMotion motion;
    float minTimeBetweenMove = 1.0f;
    float maxTimeBetweenMove = 8.0f;
    float xRangeMovement = 4.0f;
    float maxSpeed = 11.0f;
    float minSpeed = 7.0f;
    std::vector<engine::Color> colors;
    engine::Ref<engine::Renderer> renderer;
    /// Airborne and ready to land.
    bool saltando = false;
    /// 1-based opponent number, the key of its race record.
    int id = 0;
    /// Its place label and images, as the race manager's standings pass last found them.
    OverheadDisplay overhead;

    /// Later decisions come at least this many seconds after the previous one.
    static constexpr float k_LaterDecisionMin = 5.0f;
    static constexpr double k_LandingHeight = 0.07;

  private:
    RaceRandom m_Draws;
    float nextMovement = 0.0f;
    bool hasDiedVar = false;
};

} // namespace RizevOderer::Runner
