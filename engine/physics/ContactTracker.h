#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class btCollisionObject;
class btDispatcher;

namespace engine {

class Collider;
class Component;
class Rigidbody;

/// Finds the collider pairs that started touching in a step (once per pair until they part) and hands
/// the enter callbacks out afterwards to both sides, also to a side that an earlier callback of the same
/// step destroyed or switched off (it takes no part in later steps).
class ContactTracker {
  public:
    /// One side of a contact, as resolved from a Bullet object and a compound child index.
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        int id = 0;
        bool trigger = false;
        btVector3 velocity{0, 0, 0};
        bool valid = false;
    };
    /// The collider behind a Bullet object and a compound child index, without taking references.
    struct Key {
        int record = -1;
        int id = 0;
        Collider* collider = nullptr;
    };
    /// Maps Bullet objects to colliders. `KeyOf` is asked for every contact point, so it is a plain look-up;
    /// `SideOf` builds the whole side, only for pairs that start touching.
    class Resolver {
      public:
        virtual Key KeyOf(const btCollisionObject& obj, int child) const = 0;
        virtual Side SideOf(int record) const = 0;

      protected:
        ~Resolver() = default;
    };

    /// Reads the dispatcher's manifolds after a step and queues the contacts that are new.
    void Collect(btDispatcher& dispatcher, const Resolver& resolve);
    /// Calls OnTriggerEnter / OnCollisionEnter for the queued contacts and clears the queue.
    void Dispatch();
    /// Forgets every pair (the simulation was torn down).
    void Clear();

    size_t pendingCount() const { return m_Events.size(); }

  private:
    struct Event {
        bool trigger = false;
        Side a;
        Side b;
        /// Seen from a: normals point from b towards a.
        std::vector<ContactPoint> contacts;
        std::vector<Ref<Component>> receiversA;
        std::vector<Ref<Component>> receiversB;
    };
    static bool Usable(const Collider& c);
    static std::vector<Ref<Component>> Receivers(const Side& s);
    void Deliver(const Event& e, bool fromA);

    /// Pairs (by collider ids) touching after the last step, and those seen touching in this one.
    std::unordered_set<uint64_t> m_Touching;
    std::unordered_set<uint64_t> m_Next;
    /// Pairs that started touching in the step being collected: their event's index in m_Events.
    /// Stacked objects make tens of thousands of them, so a point finds its event by hashing, not a walk.
    std::unordered_map<uint64_t, size_t> m_NewEvents;
    std::vector<Event> m_Events;
};

} // namespace engine
