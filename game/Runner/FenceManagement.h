#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// A fence lying below the track: up to three panels that rise out of the ground on request.
class FenceManagement : public engine::Component {
  public:
    BR_COMPONENT(FenceManagement)
    void Fields(engine::FieldVisitor& v) override;

    /// The raising routine, for the caller to start and own: for 5 seconds of game time, every panel
    /// still below -1.25 rises 3 units per second along its own up axis.
    engine::Routine FenceUp();

    /// The panels; each is optional.
    engine::Ref<engine::GameObject> Fence1;
    engine::Ref<engine::GameObject> Fence2;
    engine::Ref<engine::GameObject> Fence3;

    static constexpr float k_RaiseTime = 5.0f;
    static constexpr float k_RaiseSpeed = 3.0f;
    static constexpr float k_RaisedHeight = -1.25f;
};
