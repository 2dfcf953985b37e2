/*
 * Swaps a prop for its broken copy on the first collision that is fast enough, then pushes the
 * pieces away from the contact point.
 */
#include "game/Runner/Lanzador/Breakable.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void Breakable::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _replacement);
    BR_FIELD(v, _breakForce);
    BR_FIELD(v, _collisionMultiplier);
}

void Breakable::OnCollisionEnter(const engine::Collision& collision) {
    float speed = collision.relativeVelocity.Magnitude();
    // A speed equal to the threshold still breaks the prop: 2.0 against the default 2.0 goes on.
    if (_broken || speed < _breakForce) return;
    _broken = true;
    // Without contact points the push starts from the prop's own position.
    engine::Vector3 contact = collision.contacts.empty() ? transform().position() : collision.contacts[0].point;
    if (engine::GameObject* copy = engine::Instantiate(_replacement, transform().position(), transform().rotation()))
        for (engine::Rigidbody* rb : copy->GetComponentsInChildren<engine::Rigidbody>(true))
            rb->AddExplosionForce(speed * _collisionMultiplier, contact, 2.0f, 0.0f);
    gameObject().SetActive(false);
}
