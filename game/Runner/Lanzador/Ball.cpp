/*
 * Carries a ball from launch to removal: Init gives it its velocity and marks it as fired, and
 * Start begins a five-second lifetime unless the object is a standing damage zone. Each contact of
 * a non-ghost ball then looks for a Destructible to hit, and a fired ball's first contact is also
 * reported once.
 */
#include "game/Runner/Lanzador/Ball.h"

#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Lanzador/Breakable.h"
#include "game/Runner/Lanzador/HitFeedback.h"
#include "game/Runner/RaceObserver.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collision.h"

void Ball::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _rb);
    BR_FIELD(v, explosiveForce);
    BR_FIELD(v, explosiveRadius);
    BR_FIELD_IN(v, damage, 0, 1000000);
    BR_FIELD(v, DestroyOnContact);
}

void Ball::Init(engine::Vector3 velocity, bool isGhost) {
    _isGhost = isGhost;
    m_Fired = true;
    if (_rb) _rb->SetVelocity(velocity);
}

engine::Routine Ball::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    engine::Object::Destroy(&gameObject());
}

void Ball::Start() {
    if (gameObject().name() != "DestructionZone") StartCoroutine(DestroyAfter(5.0f), "BallLifetime");
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    if (_isGhost) return;
    engine::GameObject* other = collision.gameObject.Get();
    if (!other) return;
    Destructible* target = other->GetComponent<Destructible>();
    // Comes before the return for a missing target, so a ball that lands on plain ground is still
    // reported.
    if (m_Fired && !m_Landed) FirstContact(*other, target != nullptr);
    if (!target) return;
    // A ball that survives its contacts passes zero force and radius, yet its damage still counts
    // on every new contact.
    target->Explode(transform().position(), DestroyOnContact ? explosiveForce : 0.0f,
                    DestroyOnContact ? explosiveRadius : 0.0f, 1, damage);
    if (DestroyOnContact) engine::Object::Destroy(&gameObject());
}

void Ball::FirstContact(const engine::GameObject& other, bool destructible) {
    m_Landed = true;
    engine::Vector3 where = transform().position();
    if (auto* observer = RizevOderer::Runner::RaceObserver::Current()) observer->BallLanded(where);
    // Having a Breakable is enough to avoid a miss, even if the impact is too slow to shatter it.
    if (destructible || other.GetComponent<Breakable>()) return;
    if (HitFeedback* feedback = HitFeedback::Registered()) feedback->Missed(where);
}
