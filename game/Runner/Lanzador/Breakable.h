#pragma once
#include "engine/core/Component.h"
#include "engine/data/Template.h"

#include <memory>

/// A prop that shatters when something hits it fast enough.
class Breakable : public engine::Component {
  public:
    BR_COMPONENT(Breakable)
    void Fields(engine::FieldVisitor& v) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    std::shared_ptr<engine::Template> _replacement;
    /// Least relative speed (units per second) of a collision that breaks the prop.
    float _breakForce = 2.0f;
    /// Push strength per unit of relative speed.
    float _collisionMultiplier = 100.0f;
    bool _broken = false;
};
