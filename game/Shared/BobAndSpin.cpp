#include "game/Shared/BobAndSpin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

#include <cmath>

namespace RizevOderer::Core {

void BobAndSpin::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, UsePositionBasedOffset);
    BR_FIELD(v, PositionBasedScale);
    BR_FIELD(v, Bob);
    BR_FIELD(v, BobSpeed);
    BR_FIELD(v, BobHeight);
    BR_FIELD(v, Spin);
    BR_FIELD(v, SpinSpeed);
}

void BobAndSpin::Awake() {
    m_Transform = &transform();
    m_StartPosition = m_Transform->position();
    m_StartRotation = m_Transform->rotation();
}

void BobAndSpin::Update() {
    if (!m_Transform) return;
    // In double: hours of menu time keep the phase exact enough for a smooth bob.
    double t = engine::Time::timeAsDouble();
    if (UsePositionBasedOffset) t = static_cast<double>(m_StartPosition.z) * PositionBasedScale + t;
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (Bob) {
        float rise = static_cast<float>(std::sin(t * BobSpeed)) * BobHeight;
        position = m_StartPosition + engine::Vector3::Up() * rise;
    }
    if (Spin) {
        float degrees = static_cast<float>(std::fmod(t * SpinSpeed, 360.0));
        rotation = m_StartRotation * engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up());
    }
    // Both at once when both change: the subtree below is marked moved once a frame, not twice.
    if (Bob && Spin)
        m_Transform->SetPositionAndRotation(position, rotation);
    else if (Bob)
        m_Transform->SetPosition(position);
    else if (Spin)
        m_Transform->SetRotation(rotation);
}

} // namespace RizevOderer::Core
