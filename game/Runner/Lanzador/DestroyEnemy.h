#pragma once
#include "engine/core/Component.h"

/// A collider that removes any destructible touching it: no damage, no knock-out report.
class DestroyEnemy : public engine::Component {
public:
    const char* TypeName() const override { return "DestroyEnemy"; }
    void OnCollisionEnter(const engine::Collision& collision) override;
};
