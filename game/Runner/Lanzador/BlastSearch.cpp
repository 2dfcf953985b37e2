/*
 * Turns one burst into Explode calls: the sphere query's colliders are first stored as references,
 * then each one still alive is resolved to its object's Destructible.
 */
#include "game/Runner/Lanzador/BlastSearch.h"

#include "game/Runner/Destroy/Destructible.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

int BlastSearch::Hit(engine::Vector3 centre, float searchRadius, float force, float radius, int damage) {
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, searchRadius, engine::LayerMask::Everything()))
        found.emplace_back(c);
    int calls = 0;
    // Refs, because an earlier Explode may destroy later colliders' objects at once.
    for (auto& c : found) {
        if (!c) continue;
        // An object with two overlapping colliders can be hit twice, unless the first call
        // destroyed it.
        if (Destructible* d = c->gameObject().GetComponent<Destructible>()) {
            d->Explode(centre, force, radius, 1, damage);
            ++calls;
        }
    }
    return calls;
}
