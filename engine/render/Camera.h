#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <glm/mat4x4.hpp>

namespace engine {

/// What a camera draws behind everything else.
enum class CameraClearFlags {
    /// A vertical gradient from skyHorizonColor to skyTopColor, with a soft glow around the sun.
    Skybox,
    /// backgroundColor.
    SolidColor,
    /// Keeps what earlier cameras drew; clears depth only (overlay cameras).
    Depth,
};

/// A perspective view of the world. Looks along its transform's forward (+z), up along its up (+y).
/// Cameras draw in increasing depth order; each later camera draws over the earlier ones.
class Camera : public Component {
  public:
    BR_COMPONENT(Camera)
    /// The render system keeps the enabled cameras in a list of its own.
    void OnEnable() override;
    void OnDisable() override;

    /// Vertical field of view in degrees (clamped to 1..179 when used).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Hex(0x5bb8f0);
    Color skyTopColor = Color::Hex(0x4fa9ea);
    Color skyHorizonColor = Color::Hex(0xeaf6fb);

    /// Moves the picture across the screen without turning the camera, in fractions of the viewport
    /// (x 0.1: what was in the middle shows a tenth of the width to the right); lines along the view
    /// stay as they were. Set by code, for a view beside a panel; (0, 0) is an ordinary camera.
    Vector2 lensShift;

    /// Linear distance fog from fogStart to fogEnd (world units from the camera).
    bool fog = true;
    Color fogColor = Color::Hex(0xdcecf5);
    float fogStart = 40.0f;
    float fogEnd = 260.0f;

    /// Pixel size of what this camera draws into (the screen); set by the renderer every frame.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to camera space (left-handed: +z ahead of the camera).
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space for the given aspect (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

    /// x, y in 0..1 from the bottom left; z the distance ahead of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Pixels from the bottom left; z as in WorldToViewportPoint.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The point at viewport (x, y) that lies `p.z` units ahead of the camera.
    Vector3 ViewportToWorldPoint(Vector3 p) const;
    Vector3 ScreenToWorldPoint(Vector3 p) const;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    void Fields(FieldVisitor& v) override;
};

} // namespace engine
