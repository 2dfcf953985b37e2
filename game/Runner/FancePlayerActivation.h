#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
}

/// The fence's activation trigger: when the player's runner passes, the opponents' jump trigger is
/// switched on and the fence (on this object or an ancestor) starts rising. Every entry raises again.
class FancePlayerActivation : public engine::Component {
  public:
    BR_COMPONENT(FancePlayerActivation)
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// The opponents' jump trigger volume, off until the player passes.
    engine::Ref<engine::BoxCollider> enemyJump;

    static constexpr const char* k_PlayerTag = "Player";
};
