#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace RizevOderer::Core {

/// Decoration: bobs an object up and down and spins it about its own start up axis; a row of them
/// moves as a wave when the phase follows their start z.
class BobAndSpin : public engine::Component {
  public:
    BR_COMPONENT(BobAndSpin)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    bool UsePositionBasedOffset = true;
    /// Phase shift per unit of start z, in seconds.
    float PositionBasedScale = 2.0f;
    bool Bob = true;
    /// Radians per second.
    float BobSpeed = 5.0f;
    /// World units above and below the start height.
    float BobHeight = 0.2f;
    bool Spin = true;
    /// Degrees per second.
    float SpinSpeed = 180.0f;

    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 m_StartPosition;
    engine::Quaternion m_StartRotation;
};

} // namespace RizevOderer::Core
