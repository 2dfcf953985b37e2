#pragma once
#include "engine/core/Component.h"

/// A collider that removes any destructible touching it: no damage, no knock-out report.
class DestroyEnemy : public engine::Component {
  public:
    BR_COMPONENT(DestroyEnemy)
    void OnCollisionEnter(const engine::Collision& collision) override;
};
