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
    if (Bob) {
        float rise = static_cast<float>(std::sin(t * BobSpeed)) * BobHeight;
        m_Transform->SetPosition(m_StartPosition + engine::Vector3::Up() * rise);
    }
    if (Spin) {
        float degrees = static_cast<float>(std::fmod(t * SpinSpeed, 360.0));
        m_Transform->SetRotation(m_StartRotation * engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()));
    }
}

} // namespace RizevOderer::Core
