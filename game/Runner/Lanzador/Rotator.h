#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

/// Spins its object about its own axes at a steady rate.
class Rotator : public engine::Component {
  public:
    BR_COMPONENT(Rotator)
    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    /// Degrees per second about the object's own x, y and z axes.
    engine::Vector3 _rot;
};
