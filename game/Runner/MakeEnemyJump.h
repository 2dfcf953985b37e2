#pragma once
#include "engine/core/Component.h"

/// The opponents' jump trigger behind a fence: an opponent entering it is handed to physics with an
/// upward and forward impulse and lands running.
class MakeEnemyJump : public engine::Component {
  public:
    BR_COMPONENT(MakeEnemyJump)
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Upward and forward (+z) impulse, in newton seconds.
    float fuerzaEjeY = 0.0f;
    float fuerzaEjeZ = 0.0f;

    static constexpr const char* k_EnemyTag = "Enemy";
};
