#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

#include <array>

namespace RizevOderer::Runner {

/// Places the camera relative to the player's runner after every frame's updates, from one of five
/// angle presets plus two scene offsets, snapping or gliding.
class CameraManager : public engine::Component {
  public:
    enum class CameraAnglePreset { Behind = 0, Overhead = 1, Side = 2, FirstPerson = 3, Custom = 4 };

    CameraManager();
    BR_COMPONENT(CameraManager)
    void Fields(engine::FieldVisitor& v) override;
    bool RunsInEditMode() const override { return true; }
    void Awake() override { SetupInstance(); }
    void OnEnable() override { SetupInstance(); }
    void LateUpdate() override;

    static CameraManager* Instance() { return s_Instance.Get(); }

    /// The side view of the end-of-race dash; calling it again changes nothing.
    void PutSide();
    /// Snaps the camera onto its target at once.
    void ResetCamera() { SetCameraPositionAndOrientation(false); }

    CameraAnglePreset m_CameraAnglePreset = CameraAnglePreset::Behind;
    engine::Vector3 m_Offset;
    engine::Vector3 m_LookAtOffset;
    bool m_LockCameraPosition = false;
    bool m_SmoothCameraFollow = false;
    /// Glide rate, per second.
    float m_SmoothCameraFollowStrength = 10.0f;

    engine::Vector3 GetCameraOffset() const;
    engine::Vector3 GetCameraLookAtOffset() const;
    bool GetCameraLockStatus() const;

  private:
    void SetupInstance();
    engine::Vector3 GetPlayerPosition() const;
    void SetCameraPositionAndOrientation(bool smoothCameraFollow);

    static engine::Ref<CameraManager> s_Instance;
    static constexpr engine::Vector3 k_CenteredScale{0.0f, 1.0f, 1.0f};

    std::array<engine::Vector3, 5> m_PresetOffsets;
    std::array<engine::Vector3, 5> m_PresetLookAtOffsets;
    std::array<bool, 5> m_PresetLockCameraPosition;
    engine::Ref<engine::Transform> m_Transform;
};

} // namespace RizevOderer::Runner
