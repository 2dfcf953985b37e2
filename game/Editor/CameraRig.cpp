#include "game/Editor/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace RizevOderer::Editor {

using engine::Input;
using engine::Vector3;

void CameraRig::Awake() {
    if (!GetComponent<engine::Camera>()) {
        auto* cam = gameObject().AddComponent<engine::Camera>();
        cam->farClipPlane = 1500.0f;
        cam->fogStart = 150.0f;
        cam->fogEnd = 900.0f;
    }
    Place();
}

engine::Camera* CameraRig::camera() const { return GetComponent<engine::Camera>(); }

void CameraRig::Clamp() {
    // std::clamp passes NaN through, so a value that is not finite is replaced first.
    distance = std::clamp(std::isfinite(distance) ? distance : 30.0f, k_MinDistance, k_MaxDistance);
    pitch = std::clamp(std::isfinite(pitch) ? pitch : 45.0f, k_MinPitch, k_MaxPitch);
    // std::clamp needs its bounds in order, hence the min and max of the two ends.
    focusZ = std::clamp(std::isfinite(focusZ) ? focusZ : 0.0f, std::min(minZ, maxZ), std::max(minZ, maxZ));
}

void CameraRig::Zoom(float steps) {
    // Multiplying makes steps proportional: from 30, one step in gives 26.4 and one out about
    // 34.1.
    distance *= std::pow(1.0f - k_ZoomStep, steps);
    Clamp();
}

void CameraRig::Pan(float dz) {
    focusZ += dz;
    Clamp();
}

void CameraRig::Tilt(float degrees) {
    pitch += degrees;
    Clamp();
}

void CameraRig::Update() {
    // Frame time without the scale: the editor steers the same whether a level runs slowed or not.
    float dt = engine::Time::unscaledDeltaTime();
    float panRate = k_PanSpeed * distance / 30.0f;
    if (float wheel = Input::mouseScrollDelta(); wheel != 0.0f) Zoom(wheel);
    // Keys typed into a text field, or held with Ctrl for a command, do not steer.
    auto* ui = engine::World::Current()->GetSystem<engine::UiSystem>();
    bool keys = !(ui && ui->focused()) && !Input::GetKey("ctrl") && !Input::GetKeyDown("ctrl");
    if (!keys) {
        // Kept current while steering is off, so that a later drag does not jump.
        m_LastMouse = Input::mousePosition();
        return;
    }
    if (Input::GetKey("plus")) Zoom(dt * 4.0f);
    if (Input::GetKey("minus")) Zoom(-dt * 4.0f);
    if (Input::GetKey("up") || Input::GetKey("w")) Pan(panRate * dt);
    if (Input::GetKey("down") || Input::GetKey("s")) Pan(-panRate * dt);
    if (Input::GetKey("pageup")) Tilt(k_TiltSpeed * dt);
    if (Input::GetKey("pagedown")) Tilt(-k_TiltSpeed * dt);
    Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButton(1) && !Input::GetMouseButtonDown(1)) {
        float dy = mouse.y - m_LastMouse.y;
        if (Input::GetKey("shift")) {
            Tilt(-dy * 0.25f);
        } else {
            // Dragging the track down brings the far part closer, as if the track were pulled.
            float unitsPerPixel = 2.0f * distance * std::tan(30.0f * engine::Mathf::Deg2Rad) /
                                  static_cast<float>(std::max(engine::Screen::height(), 1));
            // A low pitch foreshortens the track, so a pixel covers more of it. The floor of 0.2
            // takes over below about 11.5 degrees.
            Pan(-dy * unitsPerPixel / std::max(std::sin(pitch * engine::Mathf::Deg2Rad), 0.2f));
        }
    }
    m_LastMouse = mouse;
}

void CameraRig::Place() {
    Clamp();
    float p = pitch * engine::Mathf::Deg2Rad;
    Vector3 focus(0.0f, 0.0f, focusZ);
    transform().SetPosition(focus + Vector3(0.0f, std::sin(p) * distance, -std::cos(p) * distance));
    transform().LookAt(focus);
    // The picture moves right by half the cover: the focus shows in the middle of the free view.
    if (engine::Camera* cam = camera()) {
        const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
        const float cover = leftCover * static_cast<float>(engine::Screen::height()) / 720.0f;
        cam->lensShift = {0.5f * std::min(cover, width) / width, 0.0f};
    }
}

} // namespace RizevOderer::Editor
