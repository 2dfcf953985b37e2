/*
 * Ties a collider's enabled state to its registration in the physics world, and finds its body and
 * world box. A negative m_Record is read as not registered by both OnDisable and bounds.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Fields(FieldVisitor& v) { BR_FIELD(v, isTrigger); }

void Collider::OnEnable() {
    if (World* w = World::Current()) PhysicsWorld::Of(*w).Register(*this);
}

void Collider::OnDisable() {
    // OnDestroy also comes through here, so a collider without a record has nothing to undo.
    if (m_Record < 0) return;
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->Unregister(*this);
}

void Collider::OnDestroy() { OnDisable(); }

// Walks from the collider's own object up to the root. A disabled body is passed over, so an
// enabled one on an ancestor takes its place.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (m_Record < 0) {
        // Enabled but not enabled-called yet (another object's Awake in the same batch asks): the box
        // it is about to have.
        if (enabled() && gameObject().activeInHierarchy() && !enableCalled())
            return PhysicsWorld::StandaloneBounds(*this);
        return Bounds();
    }
    PhysicsWorld* pw = PhysicsWorld::Current();
    return pw ? pw->BoundsOf(*this) : Bounds();
}

} // namespace engine
