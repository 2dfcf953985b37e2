/*
 * Forwards static calls to the physics world of the current World. With no current World, setters
 * do nothing, queries find nothing and gravity reads as the default.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() {
    PhysicsWorld* pw = PhysicsWorld::Current();
    return pw ? pw->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->SetGravity(g);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->OverlapSphere(position, radius, layerMask, out);
    return out;
}

// The list is cleared here because the world's query only appends; without a world it still comes
// back empty.
int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results, int layerMask) {
    results.clear();
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->OverlapSphere(position, radius, layerMask, results);
    return static_cast<int>(results.size());
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->IgnoreLayerCollision(layer1, layer2, ignore);
}

// Without a world, no pair counts as ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* pw = PhysicsWorld::Current();
    return pw && pw->GetIgnoreLayerCollision(layer1, layer2);
}

} // namespace engine
