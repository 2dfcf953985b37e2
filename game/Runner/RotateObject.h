#pragma once
#include "engine/core/Component.h"

/// Spins its object about its own up axis by a fixed angle every frame, so faster at higher frame rates.
class RotateObject : public engine::Component {
  public:
    BR_COMPONENT(RotateObject)
    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    /// Degrees per frame.
    float rotateSpeed = 0.0f;
};
