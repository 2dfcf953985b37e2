#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/ProxyFilter.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btRigidBody;

namespace engine {

class PhysicsDynamicsWorld;
class Rigidbody;
class World;

/// The world's rigid-body simulation on Bullet. Components register themselves when enabled; each fixed
/// step first brings Bullet in line with them (new, removed, moved, resized colliders and bodies), steps,
/// writes dynamic bodies back to their transforms, and collects the contacts that started. Those are
/// handed out in DispatchStepEvents, after the step, because a callback may destroy either side.
class PhysicsWorld : public EngineSystem, private ContactTracker::Resolver {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world's physics, added as a system on first use; it starts from the layer matrix of the
    /// world's content (LayerCollisionSettings) when the world has an asset registry.
    static PhysicsWorld& Of(World& world);
    /// The current world's physics, or null when there is no current world.
    static PhysicsWorld* Current();

    void FixedStep(World& world, float dt) override;
    void DispatchStepEvents(World& world) override;
    void Shutdown(World& world) override;

    Vector3 gravity() const { return m_Gravity; }
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const { return m_Layers.Ignored(a, b); }

    /// Colliders (triggers included) on `layerMask` touching the sphere, in creation order, appended to `out`.
    void OverlapSphere(Vector3 centre, float radius, int layerMask, std::vector<Collider*>& out);
    Bounds BoundsOf(const Collider& c);
    /// The box of a collider that is not (yet) in the simulation, from its shape and transform.
    static Bounds StandaloneBounds(const Collider& c);
    /// Box around a body's solid colliders; false when it has none in the simulation.
    bool BodyBounds(const Rigidbody& rb, Bounds& out);
    Vector3 WorldCenterOfMass(const Rigidbody& rb);

    // Called by the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty() { m_Dirty = true; }

    /// Number of Bullet objects and of contact manifolds with points (for tests and benchmarks).
    int objectCount() const;
    int manifoldCount() const;

    // Read by the broadphase filter.
    const PhysicsProxy* ProxyAt(int index) const {
        return index >= 0 && index < static_cast<int>(m_Proxies.size()) ? &m_Proxies[static_cast<size_t>(index)]
                                                                        : nullptr;
    }
    const LayerCollisionMatrix& layers() const { return m_Layers; }

  private:
    struct ColliderRecord {
        Ref<Collider> collider;
        int instanceId = 0;
        long long order = 0;
        bool alive = false;
        bool used = false;
        std::unique_ptr<btCollisionShape> shape;
        Collider::ShapeParams params;
        Vector3 scale;
        bool trigger = false;
        int layer = 0;
        /// Body record it belongs to, or -1.
        int body = -1;
        /// The proxy holding it and, for a body's solid collider, its child index.
        int proxy = -1;
        int child = -1;
        /// Pose relative to the body's transform (or to the world for a static collider).
        btTransform local = btTransform::getIdentity();
        uint64_t seenStamp = 0;
        /// The transform's parent and scale stamps when its body, shape and pose were last found.
        uint64_t seenParents = 0;
        uint64_t seenScales = 0;
        bool placed = false;
        bool poseDirty = false;
        /// A body came up on its object or an ancestor: the body it belongs to is to be found again.
        bool relink = false;
    };
    struct BodyRecord {
        Ref<Rigidbody> body;
        bool alive = false;
        bool used = false;
        int proxy = -1;
        uint64_t seenStamp = 0;
        // Settings the Bullet body was built with.
        float mass = 0.0f;
        float drag = -1.0f;
        float angularDrag = -1.0f;
        float dragStep = 0.0f;
        bool useGravity = true;
        bool kinematic = false;
        int ccd = -1;
        int layer = 0;
        /// Centre of mass relative to the body's transform, in world units.
        btVector3 com{0, 0, 0};
        /// The velocity the body met others with during the last step.
        btVector3 stepVelocity{0, 0, 0};
        /// Every live collider attached to it (solid and trigger).
        std::vector<int> members;
    };

    void Sync(float dt);
    void SyncIfDirty();
    void SyncBodies(float dt);
    void SyncColliders();
    void MarkRelinks();
    void PlaceCollider(ColliderRecord& r, int bodyIndex);
    void RebuildProxy(int index, float dt);
    void SetupRigidBody(int index, BodyRecord& b, float dt);
    void SyncPoses();
    void FreeDeadRecords();
    void ApplyForces(float dt);
    void WriteBack(float dt);
    int NewProxy();
    void ReleaseProxy(int index);
    void RemoveFromWorld(PhysicsProxy& p);
    void AddToWorld(PhysicsProxy& p);
    void WakeTouching(const btCollisionObject& obj);
    int BodyIndexFor(const Collider& c) const;
    btTransform BodyOrigin(const BodyRecord& b) const;
    btTransform ColliderPose(const ColliderRecord& r) const;
    btRigidBody* RigidOf(const BodyRecord& b) const;
    ContactTracker::Key KeyOf(const btCollisionObject& obj, int child) const override;
    ContactTracker::Side SideOf(int record) const override;

    std::unique_ptr<btCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btConstraintSolver> m_Solver;
    std::unique_ptr<PhysicsDynamicsWorld> m_World;
    ProxyFilter m_Filter;
    LayerCollisionMatrix m_Layers;
    ContactTracker m_Contacts;

    std::vector<ColliderRecord> m_Colliders;
    std::vector<BodyRecord> m_Bodies;
    std::vector<PhysicsProxy> m_Proxies;
    std::vector<int> m_FreeColliders;
    std::vector<int> m_FreeBodies;
    std::vector<int> m_FreeProxies;
    /// Shapes replaced during a sync, kept until Bullet no longer refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> m_Graveyard;
    std::vector<std::pair<long long, Collider*>> m_QueryScratch;

    Vector3 m_Gravity{0.0f, -9.81f, 0.0f};
    float m_LastDt = 0.02f;
    bool m_Dirty = false;
    /// Bodies that came up since the last sync: colliders below them may belong to them now.
    std::vector<Ref<Rigidbody>> m_NewBodies;
    bool m_Stepping = false;
    /// Syncing right before a step (which refreshes moving objects' boxes itself).
    bool m_InStep = false;
};

} // namespace engine
