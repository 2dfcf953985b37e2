/*
 * Places the camera in LateUpdate, so the runner has already moved when its top point is read.
 * That point, plus the chosen preset's offset and the scene's own offset, gives the target
 * position; a second pair of offsets gives the point to look at. SetCameraPositionAndOrientation
 * then snaps to both or glides towards them. SetupInstance has to run first, since it fills the
 * transform that the rest works on.
 */
#include "game/Runner/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Core/Singleton/ClaimInstance.h"
#include "game/Runner/PlayerController.h"

namespace engine {
template <> struct EnumNames<RizevOderer::Runner::CameraManager::CameraAnglePreset> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Behind", 0}, {"Overhead", 1}, {"Side", 2}, {"FirstPerson", 3}, {"Custom", 4}};
    }
};
} // namespace engine

namespace RizevOderer::Runner {

using engine::Vector3;

engine::Ref<CameraManager> CameraManager::s_Instance;

// The three arrays are indexed by the numeric value of CameraAnglePreset, so their entries must
// stay in the enum's order. Custom is all zeros, which leaves the scene offsets to act alone.
CameraManager::CameraManager()
    : m_PresetOffsets{Vector3(0, 5, -9), Vector3(0, 9, -5), Vector3(5, 5, -8), Vector3(0, 1, 0), Vector3(0, 0, 0)},
      m_PresetLookAtOffsets{Vector3(0, 2, 6), Vector3(0, 0, 4), Vector3(-0.5f, 1, 2), Vector3(0, 1, 2),
                            Vector3(0, 0, 0)},
      m_PresetLockCameraPosition{false, false, true, false, false} {}

void CameraManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_CameraAnglePreset);
    BR_FIELD(v, m_Offset);
    BR_FIELD(v, m_LookAtOffset);
    BR_FIELD(v, m_LockCameraPosition);
    BR_FIELD(v, m_SmoothCameraFollow);
    BR_FIELD(v, m_SmoothCameraFollowStrength);
}

// A component whose claim is refused gets no transform here, and without one LateUpdate and
// ResetCamera do nothing.
void CameraManager::SetupInstance() {
    if (!Core::ClaimInstance(s_Instance, this)) return;
    m_Transform = &transform();
}

// The offset is assigned and comes on top of the Side preset: (5, 5, -8) + (10, 10, -5) places the
// camera at (15, 15, -13) from the runner's point.
void CameraManager::PutSide() {
    m_CameraAnglePreset = CameraAnglePreset::Side;
    m_Offset = Vector3(10, 10, -5);
}

Vector3 CameraManager::GetCameraOffset() const {
    return m_PresetOffsets[static_cast<size_t>(m_CameraAnglePreset)] + m_Offset;
}

Vector3 CameraManager::GetCameraLookAtOffset() const {
    return m_PresetLookAtOffsets[static_cast<size_t>(m_CameraAnglePreset)] + m_LookAtOffset;
}

bool CameraManager::GetCameraLockStatus() const {
    return m_LockCameraPosition || m_PresetLockCameraPosition[static_cast<size_t>(m_CameraAnglePreset)];
}

// With the lock on, x is zeroed, so a runner's top at (3, 2, 40) becomes (0, 2, 40) and the camera
// ignores sidesteps. The fallback (0, 1, 0) passes through this scaling unchanged, so the caller's
// test still recognises it.
Vector3 CameraManager::GetPlayerPosition() const {
    Vector3 p = Vector3::Up();
    if (PlayerController* player = PlayerController::Instance()) p = player->GetPlayerTop();
    if (GetCameraLockStatus()) p = Vector3::Scale(p, k_CenteredScale);
    return p;
}

void CameraManager::SetCameraPositionAndOrientation(bool smooth) {
    engine::Transform* cam = m_Transform.Get();
    if (!cam) return;
    Vector3 p = GetPlayerPosition();
    // The point (0, 1, 0) stands for "no runner".
    if ((p - Vector3::Up()).SqrMagnitude() < 9.9999994e-11f) return;
    Vector3 o = GetCameraOffset();
    Vector3 look = p + GetCameraLookAtOffset();
    if (!smooth) {
        cam->SetPosition(p + o);
        cam->LookAt(look, Vector3::Up());
        return;
    }
    // At strength 10 a frame of 0.02 s covers 0.2 of the remaining way. Frames of 0.1 s or longer
    // are clamped to 1, so the camera lands on the target and never overshoots it.
    float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * m_SmoothCameraFollowStrength);
    Vector3 target = p + o;
    Vector3 c = cam->position();
    cam->SetPosition(c + (target - c) * t);
    // Read back after the glide, so that the present aim is a point one unit ahead of where the
    // camera now stands; blending from it towards the look point turns the camera gradually.
    Vector3 c2 = cam->position();
    Vector3 current = c2 + cam->forward();
    cam->LookAt(current + (look - current) * t, Vector3::Up());
    // Along the track the camera never lags; only its sideways and vertical placement and its aim glide.
    cam->SetPosition(Vector3(c2.x, c2.y, target.z));
}

void CameraManager::LateUpdate() {
    if (!m_Transform) return;
    SetCameraPositionAndOrientation(m_SmoothCameraFollow);
}

} // namespace RizevOderer::Runner
