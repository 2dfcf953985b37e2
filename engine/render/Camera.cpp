/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * points between world, viewport (0 to 1 across the picture) and screen pixels. The
 * world-to-picture path multiplies by both matrices and divides by depth; the way back undoes the
 * same lens arithmetic directly, so the two must change together. Enabling and disabling a camera
 * enters it in and removes it from the render system, which is also where the main camera is
 * looked up first.
 */
#include "engine/render/Camera.h"

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

template <> struct EnumNames<CameraClearFlags> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Skybox", static_cast<int>(CameraClearFlags::Skybox)},
                {"SolidColor", static_cast<int>(CameraClearFlags::SolidColor)},
                {"Depth", static_cast<int>(CameraClearFlags::Depth)}};
    }
};

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
    // A height of 0 divides by 1 instead, so the ratio stays finite.
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

glm::mat4 Camera::ViewMatrix() const {
    Transform& t = transform();
    Quaternion q = t.rotation();
    Vector3 p = t.position();
    // Scale never reaches the view: only the camera's place and orientation count.
    glm::mat4 rot = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)) * rot;
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    // Near stays above zero and far beyond near, since the projection divides by their difference:
    // near 10 with far 5 gives far 10.01.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n * 1.001f);
    glm::mat4 m = glm::perspectiveLH_NO(fov, std::max(aspectRatio, 1e-4f), n, f);
    // Clip x and y grow with depth (clip w is the depth here), so the picture moves as a whole.
    m[2][0] += 2.0f * lensShift.x;
    // The shift is in viewport units: clip space spans 2, so 0.1 adds 0.2 after the divide, a
    // tenth of the picture.
    m[2][1] += 2.0f * lensShift.y;
    return m;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(w.x, w.y, w.z, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has no projection; the zero factor puts it at the
    // viewport's centre, (0.5, 0.5). The returned z is the depth in world units, negative behind
    // the camera.
    float inv = std::fabs(clip.w) > 1e-12f ? 1.0f / clip.w : 0.0f;
    return {clip.x * inv * 0.5f + 0.5f, clip.y * inv * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 v = WorldToViewportPoint(w);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

// `p.z` is the depth along the view axis, not the distance to the point. With a 90 degree field of
// view, aspect 2, no shift and depth 10, the half extents are 20 by 10, so viewport (1, 0.5)
// becomes local (20, 0, 10). The field of view needs the same clamp as in ProjectionMatrix.
Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    float halfH = std::tan(fov * 0.5f) * p.z;
    float halfW = halfH * aspect();
    Vector3 local{((p.x - lensShift.x) * 2.0f - 1.0f) * halfW, ((p.y - lensShift.y) * 2.0f - 1.0f) * halfH, p.z};
    Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
    return ViewportToWorldPoint({p.x / static_cast<float>(std::max(pixelWidth(), 1)),
                                 p.y / static_cast<float>(std::max(pixelHeight(), 1)), p.z});
}

void Camera::OnEnable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Track(*this);
}

void Camera::OnDisable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Untrack(*this);
}

// The first camera tagged MainCamera wins, else the first one met; null without a world or a
// camera to consider.
Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    auto consider = [&](Camera& c) {
        if (!tagged && c.CompareTag("MainCamera")) tagged = &c;
        if (!first) first = &c;
    };
    if (RenderSystem* rs = w->GetSystem<RenderSystem>()) {
        rs->ForEachCamera(*w, consider);
    } else {
        for (Camera* c : w->FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) consider(*c);
    }
    return tagged ? tagged : first;
}

void Camera::Fields(FieldVisitor& v) {
    BR_FIELD(v, fieldOfView);
    BR_FIELD(v, nearClipPlane);
    BR_FIELD(v, farClipPlane);
    BR_FIELD(v, depth);
    BR_FIELD(v, clearFlags);
    BR_FIELD(v, backgroundColor);
    BR_FIELD(v, skyTopColor);
    BR_FIELD(v, skyHorizonColor);
    BR_FIELD(v, fog);
    BR_FIELD(v, fogColor);
    BR_FIELD(v, fogStart);
    BR_FIELD(v, fogEnd);
}

} // namespace engine
