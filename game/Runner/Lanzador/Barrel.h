#pragma once
#include "engine/core/Component.h"
#include "engine/data/Template.h"

#include <memory>

/// An explosive barrel: bursts on any contact (or when told to) and hits every destructible whose
/// collider lies within its radius.
class Barrel : public engine::Component {
  public:
    BR_COMPONENT(Barrel)
    void Fields(engine::FieldVisitor& v) override;

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Bursts at once, exactly as a collision does.
    void explode();

    std::shared_ptr<engine::Template> _explosion;
    float explosiveForce = 100.0f;
    float explosiveRadius = 0.0f;
    int damage = 0;

  private:
    bool m_Burst = false;
};
