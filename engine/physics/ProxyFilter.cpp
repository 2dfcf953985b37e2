/*
 * Looks up the proxy behind each Bullet object of a candidate pair, then rejects the pair on
 * missing or empty proxies, a shared body, ignored layers and finally on what kinds of body meet.
 */
#include "engine/physics/ProxyFilter.h"

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

bool ProxyFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Every object in this collision world is a btCollisionObject; its user index names its proxy.
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const PhysicsProxy* a = m_World.ProxyAt(o0->getUserIndex());
    const PhysicsProxy* b = m_World.ProxyAt(o1->getUserIndex());
    if (!a || !b) return false;
    if (a->colliders.empty() || b->colliders.empty()) return false;
    // The test for >= 0 keeps two different proxies that both hold -1 from passing for one body.
    if (a->body >= 0 && a->body == b->body) return false;
    if (m_World.layers().Ignored(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->kind != BodyKind::Static || b->kind != BodyKind::Static;
    return a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic;
}

} // namespace engine
