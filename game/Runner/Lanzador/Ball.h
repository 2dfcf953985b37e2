#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

/// A cannon ball: hits the destructible it touches. Without a destroy-on-contact it keeps flying and
/// hits with no push; on an object named "DestructionZone" it is a standing damage zone.
class Ball : public engine::Component {
  public:
    BR_COMPONENT(Ball)
    void Fields(engine::FieldVisitor& v) override;

    void Init(engine::Vector3 velocity, bool isGhost);
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Ref<engine::Rigidbody> _rb;
    bool _isGhost = false;
    float explosiveForce = 100.0f;
    float explosiveRadius = 2.0f;
    int damage = 0;
    bool DestroyOnContact = true;

  private:
    engine::Routine DestroyAfter(float seconds);
    /// A fired ball's first contact: reported where it came down, and heard as a miss when what it
    /// touched cannot break.
    void FirstContact(const engine::GameObject& other, bool destructible);

    /// Launched by the cannon (a standing damage zone never is).
    bool m_Fired = false;
    bool m_Landed = false;
};
