#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class CloudManagement;

/// One cloud: drifts along x at a random speed and turns back, at a new random speed, 50 units
/// beyond its manager's x range.
class CloudMovement : public engine::Component {
  public:
    BR_COMPONENT(CloudMovement)
    void Start() override;
    void FixedUpdate() override;

    /// Displacement per physics step.
    engine::Vector3 vectorMovement;
    engine::Ref<CloudManagement> cloudManagement;

    static constexpr float k_TurnMargin = 50.0f;
    /// Largest step per physics step is 1 / k_SpeedDivisor world units.
    static constexpr float k_SpeedDivisor = 10.0f;
};
