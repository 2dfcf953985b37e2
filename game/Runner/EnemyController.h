#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/Runner/RaceRandom.h"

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
    enum class PlayerSpeedPreset { Slow = 0, Medium = 1, Fast = 2, Custom = 3 };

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
    float NextMovement() const { return nextMovement; }
    bool HasDiedVar() const { return hasDiedVar; }
    float GetDefaultSpeed() const;
    void ResetSpeed();
    void AdjustSpeed(float speed);
    void AdjustScale(float scale);
    void ResetScale();
    engine::Vector3 GetPlayerTop() const;
    void SetDeltaPosition(float normalizedDeltaPosition);
    void CancelMovement() { m_HasInput = false; }
    void SetMaxXPosition(float levelWidth);
    void ResetPlayer() {}

    /// Receives "Speed" and "JumpRandom"; a knock-out fires its "Hit".
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    PlayerSpeedPreset m_PlayerSpeed = PlayerSpeedPreset::Medium;
    float m_CustomPlayerSpeed = 10.0f;
    float m_AccelerationSpeed = 10.0f;
    float m_DecelerationSpeed = 20.0f;
    float m_HorizontalSpeedFactor = 0.5f;
    float m_ScaleVelocity = 2.0f;
    /// False while airborne after a jump trigger.
    bool m_AutoMoveForward = true;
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

    /// Later decisions come at least this many seconds after the previous one.
    static constexpr float k_LaterDecisionMin = 5.0f;
    static constexpr double k_LandingHeight = 0.07;

  private:
    static constexpr float k_MinimumScale = 0.1f;
    static constexpr float k_HalfWidth = 0.5f;
    static constexpr const char* s_Speed = "Speed";

    RaceRandom m_Draws;
    float nextMovement = 0.0f;
    engine::Vector3 m_LastPosition;
    float m_StartHeight = 1.0f;
    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 m_StartPosition;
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
    bool hasDiedVar = false;
};

} // namespace RizevOderer::Runner
