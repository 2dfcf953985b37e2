#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/physics/Rigidbody.h"

#include <memory>

/// A grenade: bursts on its first contact and hits every destructible within 5 units.
class Grenade : public engine::Component {
  public:
    BR_COMPONENT(Grenade)
    void Fields(engine::FieldVisitor& v) override;

    void Init(engine::Vector3 velocity, bool isGhost);
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The search radius is fixed; explosiveRadius only shapes the push of what breaks.
    static constexpr float k_SearchRadius = 5.0f;

    engine::Ref<engine::Rigidbody> _rb;
    std::shared_ptr<engine::Template> _explosion;
    bool _isGhost = false;
    float explosiveForce = 100.0f;
    float explosiveRadius = 2.0f;
    int damage = 0;

  private:
    bool m_Burst = false;
};
