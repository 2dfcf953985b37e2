#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
}

namespace RizevOderer::Editor {

/// The editor's own camera: it looks down the track at a point on the centre line and is steered by
/// the designer, not by a runner. The mouse wheel (or + and -) zooms, a right drag up and down pans
/// along the track (with Shift it tilts), the arrow keys and W / S pan, Page Up / Page Down tilt.
class CameraRig : public engine::Component {
  public:
    BR_COMPONENT(CameraRig)
    bool RunsInEditMode() const override { return true; }
    void Awake() override;
    void Update() override;
    void LateUpdate() override { Place(); }

    /// The point on the centre line looked at (world z).
    float focusZ = 20.0f;
    /// Distance from the focus point (world units), kept within k_MinDistance..k_MaxDistance.
    float distance = 30.0f;
    /// Degrees below the horizon, kept within k_MinPitch..k_MaxPitch.
    float pitch = 45.0f;
    /// Canvas units (on a 720-high reference) of the screen's left edge the panel covers: the focus
    /// point shows in the middle of the free view beside it, not of the whole screen.
    float leftCover = 0.0f;
    /// The track's extent along z: the focus stays on it.
    float minZ = -5.0f;
    float maxZ = 105.0f;

    static constexpr float k_MinDistance = 6.0f;
    static constexpr float k_MaxDistance = 250.0f;
    static constexpr float k_MinPitch = 10.0f;
    static constexpr float k_MaxPitch = 89.0f;
    /// Each wheel step brings the camera this share closer.
    static constexpr float k_ZoomStep = 0.12f;
    /// Keys pan this many world units per second at a distance of 30 (farther views pan faster).
    static constexpr float k_PanSpeed = 40.0f;
    static constexpr float k_TiltSpeed = 60.0f;

    void Zoom(float steps);
    void Pan(float dz);
    void Tilt(float degrees);
    /// Puts the camera where the rig says, at once.
    void Place();
    engine::Camera* camera() const;

  private:
    void Clamp();
    /// The mouse position of the last frame: a right drag moves by the difference.
    engine::Vector3 m_LastMouse;
};

} // namespace RizevOderer::Editor
