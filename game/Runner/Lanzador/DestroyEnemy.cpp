/*
 * Destroys the other object of a collision outright when it carries a Destructible, without
 * calling Explode on it.
 */
#include "game/Runner/Lanzador/DestroyEnemy.h"

#include "game/Runner/Destroy/Destructible.h"

#include "engine/physics/Collision.h"

void DestroyEnemy::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.Get();
    if (other && other->GetComponent<Destructible>()) engine::Object::Destroy(other);
}
