#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine {

namespace {

// Solid contacts count from slightly before the surfaces meet, so that resting bodies, whose distance
// jitters around zero, do not part and meet again every few steps.
constexpr float k_TouchSlop = 0.01f;

uint64_t PairKey(int a, int b) {
    auto lo = static_cast<uint32_t>(std::min(a, b));
    auto hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// Destroyed, or waiting for the end-of-frame destruction (itself or an ancestor).
bool Gone(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher, const Resolver& resolve) {
    m_Next.clear();
    m_NewEvents.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        bool trigger =
            ((o0.getCollisionFlags() | o1.getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        float threshold = trigger ? 0.0f : k_TouchSlop;
        // The points of a manifold mostly name the same two colliders: look them up once per change.
        int child0 = -2, child1 = -2;
        Key a, b;
        bool usable = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > threshold) continue;
            if (pt.m_index0 != child0 || pt.m_index1 != child1) {
                child0 = pt.m_index0;
                child1 = pt.m_index1;
                a = resolve.KeyOf(o0, child0);
                b = resolve.KeyOf(o1, child1);
                // Whatever was switched off or destroyed before this step no longer takes part in contacts.
                usable = a.collider && b.collider && Usable(*a.collider) && Usable(*b.collider);
            }
            if (!usable) continue;
            uint64_t key = PairKey(a.id, b.id);
            m_Next.insert(key);
            // Pairs already touching cost no more than this.
            if (m_Touching.count(key) != 0) continue;
            // A pair's points may come from several manifolds (compound children): they join the event
            // its first point made, which keeps the events in the order their pairs were first seen.
            auto [slot, added] = m_NewEvents.try_emplace(key, m_Events.size());
            if (added) {
                Side sa = resolve.SideOf(a.record);
                Side sb = resolve.SideOf(b.record);
                m_Events.push_back(Event{trigger, sa, sb, {}, Receivers(sa), Receivers(sb)});
            }
            Event* ev = &m_Events[slot->second];
            if (trigger) continue;
            // Keep every point seen from the event's own side a.
            bool swapped = ev->a.id != a.id;
            btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ContactPoint cp;
            cp.point = ToVec((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
            cp.normal = ToVec(n);
            cp.separation = pt.getDistance();
            cp.thisCollider = ev->a.collider;
            cp.otherCollider = ev->b.collider;
            ev->contacts.push_back(cp);
        }
    }
    std::swap(m_Touching, m_Next);
    m_NewEvents.clear();
}

namespace {
// Most components on a collider's object (renderers, the collider itself) do not listen to contacts.
bool Listens(const Component& c) {
    return c.Overrides(Callback::TriggerEnter) || c.Overrides(Callback::CollisionEnter);
}
} // namespace

std::vector<Ref<Component>> ContactTracker::Receivers(const Side& s) {
    // Taken when the contact is gathered: components added by a callback hear only later contacts,
    // and those destroyed before the step hear nothing.
    std::vector<Ref<Component>> out;
    auto add = [&](GameObject& go) {
        for (auto& c : go.components())
            if (c->awoken() && !c->destroyPending() && Listens(*c)) out.emplace_back(c.get());
    };
    Collider* collider = s.collider.Get();
    if (!collider) return out;
    add(collider->gameObject());
    Rigidbody* body = s.body.Get();
    if (body && &body->gameObject() != &collider->gameObject()) add(body->gameObject());
    return out;
}

bool ContactTracker::Usable(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy() && !Gone(c.gameObject());
}

void ContactTracker::Dispatch() {
    std::vector<Event> events = std::move(m_Events);
    m_Events.clear();
    for (const Event& e : events) {
        // Both sides hear every contact of the step, also when a callback earlier in this list destroyed
        // or switched off one of them: destruction waits for the end of the frame, and a switched-off
        // collider only keeps out of later steps. Only an object freed at once has no one left to call.
        if (!e.a.collider || !e.b.collider) continue;
        Deliver(e, true);
        if (!e.a.collider || !e.b.collider) continue;
        Deliver(e, false);
    }
}

void ContactTracker::Deliver(const Event& e, bool fromA) {
    const Side& self = fromA ? e.a : e.b;
    const Side& other = fromA ? e.b : e.a;
    if (!self.collider) return;
    const std::vector<Ref<Component>>& receivers = fromA ? e.receiversA : e.receiversB;

    Collision collision;
    if (!e.trigger) {
        collision.relativeVelocity = ToVec(other.velocity - self.velocity);
        collision.collider = other.collider;
        collision.rigidbody = other.body;
        if (Collider* oc = other.collider.Get()) {
            collision.gameObject = Ref<GameObject>(&oc->gameObject());
            collision.transform = Ref<Transform>(&oc->transform());
        }
        collision.contacts = e.contacts;
        if (!fromA)
            for (ContactPoint& cp : collision.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        if (e.trigger) {
            Collider* oc = other.collider.Get();
            if (!oc) return;
            c->OnTriggerEnter(*oc);
        } else {
            c->OnCollisionEnter(collision);
        }
    }
}

void ContactTracker::Clear() {
    m_Touching.clear();
    m_Next.clear();
    m_NewEvents.clear();
    m_Events.clear();
}

} // namespace engine
