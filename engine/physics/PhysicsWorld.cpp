/*
 * Mirrors the game's colliders and rigidbodies into a Bullet world, steps it and answers queries
 * from it. Registering or unregistering only edits records and sets dirty flags; Sync later turns
 * the records into proxies, each holding one Bullet object. A fixed step runs Sync, ApplyForces,
 * the Bullet step, WriteBack and contact collection in that order, and the contact callbacks go
 * out in a separate call. Records and proxies refer to each other by index, and freed slots are
 * reused. Shapes and compounds being replaced wait in a graveyard until no Bullet object points at
 * them.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/LayerCollisionSettings.h"
#include "engine/physics/PhysicsDynamicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

constexpr float k_Friction = 0.6f;
// Keeps a dynamic body's mass above zero, because Bullet takes a mass of exactly zero to mean a
// body that cannot be moved.
constexpr float k_MinMass = 1e-7f;

// The tolerance is absolute, 1e-6 per axis: a smaller change of scale keeps the collider's
// existing shape instead of rebuilding it.
bool SameScale(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f;
}

// Origins may differ by up to 1e-6 units (1e-12 squared). The absolute value of the dot product
// matters because q and -q are the same rotation and would otherwise compare as different.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) >= 1.0f - 1e-7f;
}

/// Bullet damping d removes (1 - d)^dt of the velocity per step; drag removes 1 / (1 + drag dt).
float DampingFor(float drag, float dt) {
    // Also keeps the division by dt below from meeting zero. Example: drag 1 and dt 0.02 give d =
    // 1 - 1.02^-50, about 0.63, and (1 - 0.63)^0.02 is about 0.98, which matches 1 / 1.02.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

/// Pose of a transform in the frame of `stop` (an ancestor, world units), or in the world when
/// `stop` is null. Walks local placements rather than subtracting world positions, so the result
/// stays exact far from the origin.
btTransform RelativePose(const Transform& t, const Transform* stop, Vector3 localPoint) {
    Vector3 p = localPoint;
    Quaternion q = Quaternion::Identity();
    const Transform* x = &t;
    // Each level scales, rotates and then offsets the point, in that order, and puts its rotation
    // in front of the ones below it. With `stop` null the walk ends at the root.
    for (; x && x != stop; x = x->parent()) {
        p = x->localRotation() * Vector3::Scale(x->localScale(), p) + x->localPosition();
        q = x->localRotation() * q;
    }
    // The walk ends before applying the scale of `stop`, so it is added here to reach world units.
    // A child at (1, 0, 0) under a body scaled by 2 ends up 2 units from it.
    if (stop) p = Vector3::Scale(stop->lossyScale(), p);
    return btTransform(ToBt(q.Normalized()), ToBt(p));
}

btRigidBody* AsRigid(btCollisionObject* o) { return o ? btRigidBody::upcast(o) : nullptr; }

/// Bullet counts a slow body's time against one global delay (gDeactivationTime); a body with a shorter
/// delay of its own has its count run faster, so it sleeps after `delay` seconds of being slow.
void HastenSleep(btRigidBody& body, float delay, float dt) {
    // Zero means the body moved fast this step (Bullet resets the count) or is asleep already.
    if (!body.isActive() || body.getDeactivationTime() <= 0) return;
    // Bullet lets a body sleep once its count is above the global delay, so one dt more than that
    // is enough at the next step.
    if (delay <= 0.0f) {
        body.setDeactivationTime(gDeactivationTime + dt);
        return;
    }
    // Bullet has already added dt for this step; this adds the rest. With a global delay of 2 s
    // and a `delay` of 0.5 s the extra is 3 dt, so the count grows by 4 dt a step and reaches 2
    // after 0.5 s.
    body.setDeactivationTime(body.getDeactivationTime() + dt * (gDeactivationTime / delay - 1.0f));
}

// Leaves the scale out: a Bullet transform carries only rotation and position, and scale goes into
// the shapes instead.
btTransform TransformPose(const Transform& t) {
    return btTransform(ToBt(t.rotation().Normalized()), ToBt(t.position()));
}

} // namespace

namespace {
// The last look-up, because queries come hundreds of times a frame and the world's system look-up
// compares type names. Cleared by the physics world when it goes, so it never outlives its target.
struct CurrentCache {
    World* world = nullptr;
    PhysicsWorld* physics = nullptr;
};
CurrentCache s_Current;
} // namespace

// Builds the parts in the order they depend on each other, since Bullet keeps plain pointers to
// the ones passed in. The destructor takes them down in reverse.
PhysicsWorld::PhysicsWorld() : m_Filter(*this) {
    m_Config = std::make_unique<btDefaultCollisionConfiguration>();
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Config.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&m_Filter);
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World =
        std::make_unique<PhysicsDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(), m_Config.get());
    m_World->setGravity(ToBt(m_Gravity));
    // Six solver passes, as common game engines default to; Bullet's ten buy nothing visible here.
    m_World->getSolverInfo().m_numIterations = 6;
    // Static colliders only move when we move them, and then we update their boxes ourselves.
    m_World->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    if (s_Current.physics == this) s_Current = {};
    // Bullet's world walks its objects when it goes, so they leave it first and outlive it.
    for (auto& p : m_Proxies)
        RemoveFromWorld(p);
    m_World.reset();
    m_Solver.reset();
    m_Broadphase.reset();
    m_Dispatcher.reset();
    m_Config.reset();
}

// Returns the world's physics system and creates it on first use. The layer settings are applied
// only on that first call, so changes made to the matrix by code later are not overwritten by
// another look-up.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* p = world.GetSystem<PhysicsWorld>()) return *p;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    // The project's layer matrix comes with the content. A content folder without one (a test's own
    // fixture) leaves every pair colliding; a broken one is reported by the registry and does the same.
    if (auto* assets = world.GetSystem<AssetRegistry>()) {
        // With an error code the file test returns false for a missing or unreadable path instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(
                std::filesystem::path(assets->contentRoot()) / LayerCollisionSettings::k_Path, ec))
            if (auto settings = assets->Load<LayerCollisionSettings>(LayerCollisionSettings::k_Path))
                settings->ApplyTo(physics.m_Layers);
    }
    return physics;
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    // A hit needs the same world as last time; after a switch of world the look-up goes through Of
    // again and replaces the cached pair.
    if (w == s_Current.world && s_Current.physics) return s_Current.physics;
    PhysicsWorld& p = Of(*w);
    s_Current = {w, &p};
    return &p;
}

// ---- Settings ----------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 g) {
    m_Gravity = g;
    // Bullet hands the new gravity to every body that follows the world's.
    m_World->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers out of range must not take the early return: Ignored answers false for them, so a
    // call with `ignore` false would leave before SetIgnore could refuse and log it.
    bool valid = a >= 0 && a <= 31 && b >= 0 && b <= 31;
    if (valid && m_Layers.Ignored(a, b) == ignore) return;
    if (!m_Layers.SetIgnore(a, b, ignore)) return;
    // Pairs already found are only re-judged when their objects enter the broadphase again; only pairs
    // with an object on one of the two layers can change.
    for (auto& p : m_Proxies)
        if (p.used && (p.layer == a || p.layer == b)) p.dirty = true;
    m_Dirty = true;
}

// ---- Registration ------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.m_Record >= 0) return;
    int index;
    if (!m_FreeColliders.empty()) {
        index = m_FreeColliders.back();
        m_FreeColliders.pop_back();
    } else {
        index = static_cast<int>(m_Colliders.size());
        m_Colliders.emplace_back();
    }
    ColliderRecord& r = m_Colliders[static_cast<size_t>(index)];
    r = ColliderRecord{};
    r.collider = Ref<Collider>(&c);
    r.instanceId = c.GetInstanceID();
    r.order = c.creationOrder();
    r.alive = r.used = true;
    r.local.setIdentity();
    c.m_Record = index;
    m_Dirty = true;
}

// Cuts the collider off from its record at once but leaves the slot in use until FreeDeadRecords,
// because Bullet objects may still point at its shape. Registering the collider again before that
// takes another slot. Until then `alive` being false keeps the record out of queries and contact
// look-ups.
void PhysicsWorld::Unregister(Collider& c) {
    if (c.m_Record < 0) return;
    ColliderRecord& r = m_Colliders[static_cast<size_t>(c.m_Record)];
    c.m_Record = -1;
    r.alive = false;
    if (r.proxy >= 0) m_Proxies[static_cast<size_t>(r.proxy)].dirty = true;
    m_Dirty = true;
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.m_Record >= 0) return;
    int index;
    if (!m_FreeBodies.empty()) {
        index = m_FreeBodies.back();
        m_FreeBodies.pop_back();
    } else {
        index = static_cast<int>(m_Bodies.size());
        m_Bodies.emplace_back();
    }
    BodyRecord& b = m_Bodies[static_cast<size_t>(index)];
    b = BodyRecord{};
    b.body = Ref<Rigidbody>(&rb);
    b.alive = b.used = true;
    rb.m_Record = index;
    m_Dirty = true;
    // Colliders already below this object have no change of their own to show for the new body, so
    // the body is queued for MarkRelinks to find them.
    m_NewBodies.emplace_back(&rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.m_Record < 0) return;
    BodyRecord& b = m_Bodies[static_cast<size_t>(rb.m_Record)];
    rb.m_Record = -1;
    b.alive = false;
    // Its colliders find their body again at the next sync, as they see this one gone.
    if (b.proxy >= 0) m_Proxies[static_cast<size_t>(b.proxy)].dirty = true;
    m_Dirty = true;
}

// Finds the nearest registered and active body, starting at the collider's own object and going
// up. A disabled body is passed over, so the collider may join one further up; -1 means none and
// makes it static.
int PhysicsWorld::BodyIndexFor(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->m_Record >= 0 && rb->isActiveAndEnabled()) return rb->m_Record;
    }
    return -1;
}

// ---- Proxies -----------------------------------------------------------------------------

int PhysicsWorld::NewProxy() {
    int index;
    if (!m_FreeProxies.empty()) {
        index = m_FreeProxies.back();
        m_FreeProxies.pop_back();
    } else {
        index = static_cast<int>(m_Proxies.size());
        m_Proxies.emplace_back();
    }
    PhysicsProxy& p = m_Proxies[static_cast<size_t>(index)];
    p = PhysicsProxy{};
    p.used = true;
    p.dirty = true;
    return index;
}

// Takes the object out of Bullet before destroying it, as the world holds only a pointer to it.
// The compound waits in the graveyard. The slot is reset and may be handed out again by the next
// NewProxy.
void PhysicsWorld::ReleaseProxy(int index) {
    PhysicsProxy& p = m_Proxies[static_cast<size_t>(index)];
    RemoveFromWorld(p);
    if (p.compound) m_Graveyard.push_back(std::move(p.compound));
    p = PhysicsProxy{};
    m_FreeProxies.push_back(index);
}

void PhysicsWorld::AddToWorld(PhysicsProxy& p) {
    if (!p.object || p.inWorld || (p.single && p.colliders.empty())) return;
    if (btRigidBody* rb = AsRigid(p.object.get())) {
        m_World->addRigidBody(rb);
        const BodyRecord& b = m_Bodies[static_cast<size_t>(p.body)];
        bool gravity = b.useGravity && !b.kinematic;
        // Must follow addRigidBody, which gives the world's gravity to bodies that accept it.
        // Bullet leaves the others as they were, so a body that has just stopped using gravity
        // needs the explicit zero to lose its old value.
        rb->setGravity(gravity ? ToBt(m_Gravity) : btVector3(0, 0, 0));
    } else {
        m_World->addCollisionObject(p.object.get());
    }
    p.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsProxy& p) {
    if (!p.inWorld || !p.object) return;
    // Has to come before the removal: Bullet drops the object's manifolds together with it, and
    // those manifolds are how the touching bodies are found.
    WakeTouching(*p.object);
    if (btRigidBody* rb = AsRigid(p.object.get()))
        m_World->removeRigidBody(rb);
    else
        m_World->removeCollisionObject(p.object.get());
    p.inWorld = false;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& obj) {
    // Bodies resting on something that goes away must notice and fall.
    int n = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_Dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &obj)
            other = m->getBody1();
        else if (m->getBody1() == &obj)
            other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

btRigidBody* PhysicsWorld::RigidOf(const BodyRecord& b) const {
    if (b.proxy < 0) return nullptr;
    return AsRigid(m_Proxies[static_cast<size_t>(b.proxy)].object.get());
}

// Bullet places a body at its centre of mass, so the offset is taken off again to get the game
// object's origin. With `com` (0, 1, 0) and an unrotated object at y = 3, Bullet holds y = 4 and
// this returns 3. A body not in the world falls back to its transform.
btTransform PhysicsWorld::BodyOrigin(const BodyRecord& b) const {
    btRigidBody* rb = RigidOf(b);
    if (rb && m_Proxies[static_cast<size_t>(b.proxy)].inWorld)
        return rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
    if (Rigidbody* body = b.body.Get()) return TransformPose(body->transform());
    return btTransform::getIdentity();
}

btTransform PhysicsWorld::ColliderPose(const ColliderRecord& r) const {
    // `local` has two meanings: the pose relative to the body when there is one, and the world
    // pose when `body` is -1.
    if (r.body >= 0) return BodyOrigin(m_Bodies[static_cast<size_t>(r.body)]) * r.local;
    return r.local;
}

// ---- Sync --------------------------------------------------------------------------------

void PhysicsWorld::SyncIfDirty() {
    // Lets queries between steps see colliders registered or removed since the last one. It passes
    // the last step's dt because damping depends on dt, and another value would mark the bodies
    // dirty for nothing. While Bullet is stepping the world must not change, so nothing is synced
    // then.
    if (m_Dirty && !m_Stepping) Sync(m_LastDt);
}

// The order matters. SyncBodies empties the member lists and hands out body proxies, SyncColliders
// fills the lists and chooses proxies, and only then can dirty proxies be rebuilt. Poses follow,
// as they need finished objects. The graveyard goes last, when rebuilt objects have let go of
// their old shapes.
void PhysicsWorld::Sync(float dt) {
    m_Dirty = false;
    SyncBodies(dt);
    SyncColliders();
    for (size_t i = 0; i < m_Proxies.size(); ++i)
        if (m_Proxies[i].used && m_Proxies[i].dirty) RebuildProxy(static_cast<int>(i), dt);
    SyncPoses();
    FreeDeadRecords();
    m_Graveyard.clear();
}

void PhysicsWorld::SyncBodies(float dt) {
    for (size_t i = 0; i < m_Bodies.size(); ++i) {
        BodyRecord& b = m_Bodies[i];
        if (!b.used) continue;
        b.members.clear();
        Rigidbody* rb = b.body.Get();
        if (!b.alive || !rb) {
            // RebuildProxy finds the body gone and releases the proxy.
            if (b.proxy >= 0) m_Proxies[static_cast<size_t>(b.proxy)].dirty = true;
            continue;
        }
        if (b.proxy < 0) {
            int p = NewProxy();
            m_Proxies[static_cast<size_t>(p)].body = static_cast<int>(i);
            b.proxy = p;
        }
        // Compares the component's fields with the copies SetupRigidBody stored. The mass gets the
        // same lower limit as there; otherwise a mass of 0 would never equal the stored 1e-7 and
        // the body would be rebuilt at every sync. A new dt counts as a change because damping is
        // computed from it.
        bool changed = std::max(rb->mass, k_MinMass) != b.mass || rb->drag != b.drag ||
                       rb->angularDrag != b.angularDrag || rb->useGravity != b.useGravity ||
                       rb->isKinematic != b.kinematic || static_cast<int>(rb->collisionDetectionMode) != b.ccd ||
                       rb->gameObject().layer() != b.layer || dt != b.dragStep;
        if (changed) m_Proxies[static_cast<size_t>(b.proxy)].dirty = true;
    }
}

// Walks everything below each newly registered body and flags the registered colliders to look up
// their body again. Colliders under a nested body are flagged too, which does no harm:
// BodyIndexFor still picks the nearest one.
void PhysicsWorld::MarkRelinks() {
    std::vector<const Transform*> pending;
    for (const Ref<Rigidbody>& rb : m_NewBodies)
        if (rb) pending.push_back(&rb->transform());
    m_NewBodies.clear();
    while (!pending.empty()) {
        const Transform* t = pending.back();
        pending.pop_back();
        for (const auto& component : t->gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->m_Record >= 0)
                m_Colliders[static_cast<size_t>(c->m_Record)].relink = true;
        for (const Transform* child : t->children())
            pending.push_back(child);
    }
}

// Brings each collider record up to date with its component: which body it belongs to, its shape,
// its local pose and its proxy. It changes no Bullet object itself; it marks proxies dirty for
// RebuildProxy, or poses dirty for SyncPoses. It also refills the member lists that SyncBodies
// emptied.
void PhysicsWorld::SyncColliders() {
    MarkRelinks();
    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        ColliderRecord& r = m_Colliders[i];
        if (!r.used) continue;
        Collider* c = r.collider.Get();
        if (!r.alive || !c) {
            if (r.proxy >= 0) m_Proxies[static_cast<size_t>(r.proxy)].dirty = true;
            continue;
        }
        const Transform& ct = c->transform();
        uint64_t stamp = ct.changeStamp();
        uint64_t parents = ct.parentStamp();
        uint64_t scales = ct.scaleStamp();
        bool moved = !r.placed || stamp != r.seenStamp;
        // The body a collider belongs to changes only when a body comes up above it, its own goes, or its
        // parent chain changes.
        bool relinked = r.relink || !r.placed || parents != r.seenParents;
        r.relink = false;
        int body = relinked ? BodyIndexFor(*c) : r.body;
        // The remembered body may have been unregistered since. The second look-up cannot return
        // it again, because unregistering set its component's record to -1.
        if (body >= 0 && !m_Bodies[static_cast<size_t>(body)].alive) body = BodyIndexFor(*c);
        Collider::ShapeParams params = c->Params();
        bool trigger = c->isTrigger;
        Rigidbody* rb = body >= 0 ? m_Bodies[static_cast<size_t>(body)].body.Get() : nullptr;
        // A solid collider on a body collides on the body's layer; a trigger or static collider
        // uses the layer of its own object.
        int layer = (rb && !trigger) ? rb->gameObject().layer() : c->gameObject().layer();
        bool bodyChanged = body != r.body;
        r.body = body;
        bool sameParams = params == r.params;
        // A collider on its body's own object keeps its shape and its pose on the body through moves
        // and turns: both depend only on its scale and fields.
        if (moved && !relinked && scales == r.seenScales && !bodyChanged && sameParams && rb &&
            &rb->transform() == &ct) {
            r.seenStamp = stamp;
            moved = false;
        }

        bool proxyDirty = false;
        if (moved || bodyChanged || !sameParams) {
            const Transform* stop = rb ? &rb->transform() : nullptr;
            Vector3 ls = ct.lossyScale();
            // A mirrored object gets a shape of the same positive size: a scale of (-2, 1, 1)
            // builds as (2, 1, 1).
            Vector3 scale{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
            if (!r.placed || !(params == r.params) || !SameScale(scale, r.scale)) {
                // The Bullet object still points at the old shape until its proxy is rebuilt later
                // in this sync, so the shape must not be destroyed yet.
                if (r.shape) m_Graveyard.push_back(std::move(r.shape));
                r.shape = c->BuildShape(params, scale);
                r.params = params;
                r.scale = scale;
                proxyDirty = true;
            }
            btTransform local = RelativePose(ct, stop, params.center);
            if (!r.placed || bodyChanged || !SamePose(local, r.local)) {
                r.local = local;
                // A solid collider's local pose is built into its body's compound and centre of
                // mass, so a new pose means a rebuild. An object of its own only has to be moved,
                // which SyncPoses does.
                if (body >= 0 && !trigger)
                    proxyDirty = true;
                else
                    r.poseDirty = true;
            }
            r.placed = true;
            r.seenStamp = stamp;
            r.seenParents = parents;
            r.seenScales = scales;
        }

        // Triggers get an object of their own even on a body, so they never become part of the
        // body's solid shape.
        bool single = trigger || body < 0;
        if (single) {
            if (r.proxy < 0 || !m_Proxies[static_cast<size_t>(r.proxy)].single) {
                // Makes the body proxy that held this collider so far rebuild without it.
                if (r.proxy >= 0) m_Proxies[static_cast<size_t>(r.proxy)].dirty = true;
                int p = NewProxy();
                PhysicsProxy& np = m_Proxies[static_cast<size_t>(p)];
                np.single = true;
                np.colliders = {static_cast<int>(i)};
                r.proxy = p;
            }
            PhysicsProxy& p = m_Proxies[static_cast<size_t>(r.proxy)];
            BodyKind kind = !rb ? BodyKind::Static : (rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
            if (proxyDirty || p.body != body || p.kind != kind || p.trigger != trigger || p.layer != layer)
                p.dirty = true;
        } else {
            int bp = m_Bodies[static_cast<size_t>(body)].proxy;
            if (r.proxy != bp) {
                // If the old proxy was the collider's own, RebuildProxy sees that the record no
                // longer names it and releases it; if it belonged to another body, that body is
                // rebuilt without this shape.
                if (r.proxy >= 0) m_Proxies[static_cast<size_t>(r.proxy)].dirty = true;
                r.proxy = bp;
                proxyDirty = true;
            }
            if (proxyDirty || r.trigger != trigger) m_Proxies[static_cast<size_t>(bp)].dirty = true;
        }
        r.trigger = trigger;
        r.layer = layer;
        // Triggers are listed too: RebuildProxy skips them when it gathers solid shapes, but
        // WriteBack needs their stamps.
        if (body >= 0) m_Bodies[static_cast<size_t>(body)].members.push_back(static_cast<int>(i));
    }
}

// Takes the object out of the world, builds it from the current records and puts it back, which
// also makes the broadphase judge its pairs anew. A proxy whose collider or body is gone is
// released instead. Single colliders are handled first, bodies with their solid colliders after
// that.
void PhysicsWorld::RebuildProxy(int index, float dt) {
    PhysicsProxy& p = m_Proxies[static_cast<size_t>(index)];
    p.dirty = false;
    RemoveFromWorld(p);
    if (p.single) {
        int ci = p.colliders.empty() ? -1 : p.colliders[0];
        ColliderRecord* r = ci >= 0 ? &m_Colliders[static_cast<size_t>(ci)] : nullptr;
        if (!r || !r->used || !r->alive || !r->collider || r->proxy != index) {
            ReleaseProxy(index);
            return;
        }
        Rigidbody* rb = r->body >= 0 ? m_Bodies[static_cast<size_t>(r->body)].body.Get() : nullptr;
        p.body = r->body;
        p.trigger = r->trigger;
        p.layer = r->layer;
        p.kind = !rb ? BodyKind::Static : (rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        // BuildShape may give no shape. The proxy then stays in use without an object, so it is
        // not in the world but can be rebuilt once the collider has a shape.
        if (!r->shape) {
            p.object.reset();
            return;
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(r->shape.get());
        int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found and reach the contact tracker, but the solver does not push
        // anything apart because of them.
        if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        // A static object never moves by itself; one riding on a body is moved by us every step.
        obj->forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        obj->setFriction(k_Friction);
        obj->setUserIndex(index);
        obj->setWorldTransform(ColliderPose(*r));
        r->poseDirty = false;
        p.object = std::move(obj);
        AddToWorld(p);
        return;
    }

    BodyRecord& b = m_Bodies[static_cast<size_t>(p.body)];
    if (!b.used || !b.alive || !b.body) {
        // Clears the link so that FreeDeadRecords does not release the same proxy a second time.
        if (b.used && b.proxy == index) b.proxy = -1;
        ReleaseProxy(index);
        return;
    }
    std::vector<int> solid;
    btVector3 weighted(0, 0, 0);
    btScalar total = 0;
    for (int ci : b.members) {
        ColliderRecord& r = m_Colliders[static_cast<size_t>(ci)];
        r.child = -1;
        if (!r.alive || !r.collider || r.trigger || r.proxy != index || !r.shape) continue;
        solid.push_back(ci);
        btVector3 mn, mx;
        r.shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The volume of the shape's own bounding box serves as its weight; the lower limit keeps
        // flat shapes from weighing nothing. Example: volumes 1 at x = 0 and 3 at x = 4 give a
        // centre at (0 + 12) / 4 = 3.
        btScalar volume = std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
        weighted += r.local.getOrigin() * volume;
        total += volume;
    }
    btVector3 com = total > 0 ? weighted / total : btVector3(0, 0, 0);
    // The existing rigid body points at this compound until SetupRigidBody gives it the new shape,
    // so it is held here and buried only afterwards.
    std::unique_ptr<btCompoundShape> old = std::move(p.compound);
    // A body of one unrotated collider (the usual case) carries that shape itself: a compound around it
    // would only add work to every contact.
    bool direct = solid.size() == 1 &&
                  std::fabs(m_Colliders[static_cast<size_t>(solid[0])].local.getRotation().w()) >= 1.0f - 1e-7f;
    if (direct) {
        m_Colliders[static_cast<size_t>(solid[0])].child = 0;
    } else {
        // Also made when the body has no solid collider: an empty compound then stands in as its
        // shape.
        p.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
        for (size_t k = 0; k < solid.size(); ++k) {
            ColliderRecord& r = m_Colliders[static_cast<size_t>(solid[k])];
            // The child number must equal the position in `colliders`, as KeyOf and OverlapSphere
            // turn one into the other.
            r.child = static_cast<int>(k);
            btTransform shifted = r.local;
            // Moves the children so that the centre of mass lies at the compound's origin, where
            // Bullet expects it. In the example above, x = 0 and x = 4 become -3 and 1.
            shifted.setOrigin(r.local.getOrigin() - com);
            p.compound->addChildShape(shifted, r.shape.get());
        }
    }
    p.colliders = std::move(solid);
    b.com = com;
    SetupRigidBody(index, b, dt);
    if (old) m_Graveyard.push_back(std::move(old));
    AddToWorld(p);
}

// Creates the Bullet body or updates the existing one, which keeps its velocity through a rebuild.
// It needs `b.com`, the proxy's colliders and its compound set beforehand, and the body must be
// out of the world while its mass and flags change.
void PhysicsWorld::SetupRigidBody(int index, BodyRecord& b, float dt) {
    PhysicsProxy& p = m_Proxies[static_cast<size_t>(index)];
    Rigidbody& rb = *b.body;
    float mass = std::max(rb.mass, k_MinMass);
    bool kinematic = rb.isKinematic;
    btCollisionShape* shape = p.compound ? static_cast<btCollisionShape*>(p.compound.get())
                                         : m_Colliders[static_cast<size_t>(p.colliders[0])].shape.get();
    bool hasShape = !p.colliders.empty();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (hasShape)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    btTransform pose = TransformPose(rb.transform()) * btTransform(btQuaternion::getIdentity(), b.com);
    btRigidBody* body = AsRigid(p.object.get());
    bool fresh = body == nullptr;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        p.object = std::make_unique<btRigidBody>(info);
        body = AsRigid(p.object.get());
        body->setUserIndex(index);
        body->setLinearVelocity(ToBt(rb.m_Velocity));
        body->setAngularVelocity(ToBt(rb.m_AngularVelocity));
    } else {
        body->setCollisionShape(shape);
        body->setMassProps(kinematic ? 0 : mass, inertia);
        // A body that followed its transform has no momentum of its own: released, it starts from rest
        // (plus whatever the game gives it before the step).
        if (b.kinematic && !kinematic) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            rb.m_Velocity = rb.m_AngularVelocity = Vector3{};
        }
    }
    body->setWorldTransform(pose);
    // A kinematic body's velocity comes from how far it moved since the last step; never from a jump
    // caused by being (re)built.
    if (fresh || !kinematic || !b.kinematic) body->setInterpolationWorldTransform(pose);
    // The world inertia depends on the rotation, so this has to follow setWorldTransform.
    body->updateInertiaTensor();
    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A rebuilt dynamic body is awake and starts its sleep count again, so it reacts to its
        // new shape or settings.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    body->setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    body->setFriction(k_Friction);
    body->setRestitution(0);
    bool ccd = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    if (ccd && hasShape) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = (mx - mn) * 0.5f;
        // The smallest half extent decides. A box of 1 x 1 x 0.2 gives r = 0.1: the swept test
        // starts once the body moves more than 0.05 in a step and uses a sphere of radius 0.08. A
        // threshold of 0, as set below, turns the test off.
        btScalar r = std::min({e.x(), e.y(), e.z()});
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
    // These copies are what SyncBodies compares with the component. A field compared there but not
    // stored here would cause a rebuild at every sync.
    b.mass = mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dragStep = dt;
    b.useGravity = rb.useGravity;
    b.kinematic = kinematic;
    b.ccd = static_cast<int>(rb.collisionDetectionMode);
    b.layer = rb.gameObject().layer();
    b.seenStamp = rb.transform().changeStamp();
    p.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    p.layer = b.layer;
    p.trigger = false;
}

// Carries over moves the game made to transforms. Bodies are recognised by a changed stamp, and
// WriteBack stores the stamps left by its own writes so that they do not count. Bodies come first
// because a trigger riding on one takes its pose from it.
void PhysicsWorld::SyncPoses() {
    for (auto& b : m_Bodies) {
        if (!b.used || !b.alive || b.proxy < 0) continue;
        Rigidbody* rb = b.body.Get();
        btRigidBody* body = RigidOf(b);
        if (!rb || !body || !m_Proxies[static_cast<size_t>(b.proxy)].inWorld) continue;
        uint64_t stamp = rb->transform().changeStamp();
        if (stamp == b.seenStamp) continue;
        b.seenStamp = stamp;
        btTransform pose = TransformPose(rb->transform()) * btTransform(btQuaternion::getIdentity(), b.com);
        body->setWorldTransform(pose);
        // A moved dynamic body is teleported: setting the interpolation pose as well keeps the
        // jump from looking like motion. A kinematic body keeps its old one, since Bullet derives
        // its velocity from the difference.
        if (!b.kinematic) {
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        // A step refreshes the boxes of moving bodies itself; a query between steps needs them now.
        if (!m_InStep) m_World->updateSingleAabb(body);
    }
    for (auto& r : m_Colliders) {
        if (!r.used || !r.alive || r.proxy < 0) continue;
        // A body's solid colliders move with its Bullet body; a static one only when it was placed anew.
        if (r.body >= 0 ? !r.trigger : !r.poseDirty) continue;
        PhysicsProxy& p = m_Proxies[static_cast<size_t>(r.proxy)];
        if (!p.single || !p.inWorld) continue;
        p.object->setWorldTransform(ColliderPose(r));
        r.poseDirty = false;
        // Static objects count as asleep and the step skips their boxes, so theirs are refreshed
        // here even within a step.
        if (r.body < 0 || !m_InStep) m_World->updateSingleAabb(p.object.get());
    }
}

// Frees slots of components that were unregistered or no longer exist. It runs after the rebuilds,
// when live colliders have moved off unregistered bodies and compounds have dropped dead shapes,
// so a reused index is not mistaken for the old one.
void PhysicsWorld::FreeDeadRecords() {
    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        ColliderRecord& r = m_Colliders[i];
        if (!r.used || (r.alive && r.collider)) continue;
        if (r.proxy >= 0) {
            PhysicsProxy& p = m_Proxies[static_cast<size_t>(r.proxy)];
            // Bodies dropped it in their rebuild; a single proxy still holding it goes with it.
            if (p.used && p.single && !p.colliders.empty() && p.colliders[0] == static_cast<int>(i))
                ReleaseProxy(r.proxy);
        }
        if (r.shape) m_Graveyard.push_back(std::move(r.shape));
        r = ColliderRecord{};
        m_FreeColliders.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < m_Bodies.size(); ++i) {
        BodyRecord& b = m_Bodies[i];
        if (!b.used || (b.alive && b.body)) continue;
        if (b.proxy >= 0 && m_Proxies[static_cast<size_t>(b.proxy)].used &&
            m_Proxies[static_cast<size_t>(b.proxy)].body == static_cast<int>(i))
            ReleaseProxy(b.proxy);
        b = BodyRecord{};
        m_FreeBodies.push_back(static_cast<int>(i));
    }
}

// ---- Step --------------------------------------------------------------------------------

void PhysicsWorld::ApplyForces(float dt) {
    for (auto& b : m_Bodies) {
        if (!b.used || !b.alive) continue;
        Rigidbody* rb = b.body.Get();
        btRigidBody* body = RigidOf(b);
        if (!rb || !body) continue;
        if (b.kinematic) {
            b.stepVelocity = btVector3(0, 0, 0);
        } else {
            bool wake = false;
            if (rb->m_VelocityDirty) {
                body->setLinearVelocity(ToBt(rb->m_Velocity));
                // Setting a velocity of zero does not wake a sleeping body; only a real motion
                // does.
                wake = wake || rb->m_Velocity.SqrMagnitude() > 0.0f;
            }
            if (rb->m_AngularVelocityDirty) {
                body->setAngularVelocity(ToBt(rb->m_AngularVelocity));
                wake = wake || rb->m_AngularVelocity.SqrMagnitude() > 0.0f;
            }
            Vector3 zero;
            if (!(rb->m_Force == zero && rb->m_Impulse == zero && rb->m_Torque == zero && rb->m_TorqueImpulse == zero &&
                  rb->m_AngularAcceleration == zero && rb->m_AngularVelocityChange == zero)) {
                body->applyCentralForce(ToBt(rb->m_Force));
                body->applyTorque(ToBt(rb->m_Torque));
                body->applyCentralImpulse(ToBt(rb->m_Impulse));
                body->applyTorqueImpulse(ToBt(rb->m_TorqueImpulse));
                // Acceleration and velocity change ignore the inertia, so they go straight into
                // the velocity: 10 rad/s² over a dt of 0.02 adds 0.2 rad/s.
                body->setAngularVelocity(body->getAngularVelocity() +
                                         ToBt(rb->m_AngularAcceleration * dt + rb->m_AngularVelocityChange));
                wake = true;
            }
            if (rb->m_SleepRequest == 2) wake = true;
            // Request 1 is sleep and 2 is wake. A sleep request loses to anything in the same step
            // that wakes the body, such as a force.
            if (rb->m_SleepRequest == 1 && !wake) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->forceActivationState(ISLAND_SLEEPING);
            } else if (wake) {
                body->activate(true);
            }
            // The velocity before the solver changes it, which SideOf later reports for the
            // contact. Forces and gravity of this step are not in it yet, but impulses are.
            b.stepVelocity = body->getLinearVelocity();
        }
        // Cleared for kinematic bodies too, so that forces given to one do not pile up and fire
        // when it turns dynamic.
        rb->m_Force = rb->m_Impulse = rb->m_Torque = rb->m_TorqueImpulse = Vector3{};
        rb->m_AngularAcceleration = rb->m_AngularVelocityChange = Vector3{};
        rb->m_VelocityDirty = rb->m_AngularVelocityDirty = false;
        rb->m_SleepRequest = 0;
    }
}

void PhysicsWorld::WriteBack(float dt) {
    for (auto& b : m_Bodies) {
        if (!b.used || !b.alive) continue;
        Rigidbody* rb = b.body.Get();
        btRigidBody* body = RigidOf(b);
        if (!rb || !body || !m_Proxies[static_cast<size_t>(b.proxy)].inWorld) continue;
        if (b.kinematic) {
            // Bullet works this out during the step from how far the body was moved, so it can
            // only be read now.
            b.stepVelocity = body->getLinearVelocity();
        } else if (body->isActive()) {
            // Sleeping bodies are skipped, which leaves their transforms and stamps untouched. For
            // the others the centre of mass offset is taken off again, as in BodyOrigin.
            btTransform origin = body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
            rb->transform().SetPositionAndRotation(FromBt(origin.getOrigin()), FromBt(origin.getRotation()));
            // Our own write is not a move by the game: remember the stamps it left.
            b.seenStamp = rb->transform().changeStamp();
            for (int ci : b.members) {
                ColliderRecord& r = m_Colliders[static_cast<size_t>(ci)];
                if (Collider* c = r.collider.Get()) r.seenStamp = c->transform().changeStamp();
            }
        }
        // Can only shorten the wait: a `sleepDelay` at or above Bullet's global one has no effect.
        // It runs after the step because Bullet updates its count during it.
        if (!b.kinematic && rb->sleepDelay < gDeactivationTime) HastenSleep(*body, rb->sleepDelay, dt);
        rb->m_Velocity = FromBt(body->getLinearVelocity());
        rb->m_AngularVelocity = FromBt(body->getAngularVelocity());
        rb->m_Sleeping = !b.kinematic && body->getActivationState() == ISLAND_SLEEPING;
    }
}

void PhysicsWorld::FixedStep(World&, float dt) {
    // Written this way round so that a NaN is turned away together with zero and negative steps.
    if (!(dt > 0.0f)) return;
    m_InStep = true;
    Sync(dt);
    m_InStep = false;
    ApplyForces(dt);
    m_Stepping = true;
    // Zero substeps tells Bullet to advance once by exactly dt, without saving up time or
    // interpolating poses.
    m_World->stepSimulation(dt, 0, dt);
    m_Stepping = false;
    m_LastDt = dt;
    // Must come before Collect, which asks SideOf for velocities, and those of kinematic bodies
    // are filled in here.
    WriteBack(dt);
    m_Contacts.Collect(*m_Dispatcher, *this);
    // Contacts predicted for fast bodies served this step only; left in place they would outlive objects
    // the game frees before the next one.
    m_World->ReleasePredictiveContacts();
}

// Goes from the object's user index to the proxy and from the child number to the collider record.
// A body with one collider may carry the shape directly, so a child number out of range still
// finds it. With three colliders child 1 is the second, while child -1 gives an empty key with
// record -1.
ContactTracker::Key PhysicsWorld::KeyOf(const btCollisionObject& obj, int child) const {
    ContactTracker::Key k;
    const PhysicsProxy* p = ProxyAt(obj.getUserIndex());
    if (!p || p->colliders.empty()) return k;
    int ci;
    if (p->single)
        ci = p->colliders[0];
    else if (child >= 0 && child < static_cast<int>(p->colliders.size()))
        ci = p->colliders[static_cast<size_t>(child)];
    else if (p->colliders.size() == 1)
        ci = p->colliders[0];
    else
        return k;
    const ColliderRecord& r = m_Colliders[static_cast<size_t>(ci)];
    if (!r.alive) return k;
    k.record = ci;
    k.id = r.instanceId;
    k.collider = r.collider.Get();
    return k;
}

// Takes references to the collider and its body, unlike KeyOf, so the contact can be handed out
// later. Without a body the velocity stays zero.
ContactTracker::Side PhysicsWorld::SideOf(int record) const {
    ContactTracker::Side s;
    const ColliderRecord& r = m_Colliders[static_cast<size_t>(record)];
    s.collider = r.collider;
    s.id = r.instanceId;
    s.trigger = r.trigger;
    if (r.body >= 0) {
        const BodyRecord& b = m_Bodies[static_cast<size_t>(r.body)];
        s.body = b.body;
        s.velocity = b.stepVelocity;
    }
    s.valid = static_cast<bool>(s.collider);
    return s;
}

void PhysicsWorld::DispatchStepEvents(World&) { m_Contacts.Dispatch(); }

// Proxies are released while the Bullet world and the shapes still exist. Components lose their
// record number, so a later Unregister returns at once. The proxy list itself stays, as its slots
// are all on the free list by then.
void PhysicsWorld::Shutdown(World&) {
    for (size_t i = 0; i < m_Proxies.size(); ++i)
        if (m_Proxies[i].used) ReleaseProxy(static_cast<int>(i));
    for (auto& r : m_Colliders)
        if (Collider* c = r.collider.Get()) c->m_Record = -1;
    for (auto& b : m_Bodies)
        if (Rigidbody* rb = b.body.Get()) rb->m_Record = -1;
    m_Colliders.clear();
    m_Bodies.clear();
    m_FreeColliders.clear();
    m_FreeBodies.clear();
    m_Graveyard.clear();
    m_NewBodies.clear();
    m_Contacts.Clear();
}

// ---- Queries -----------------------------------------------------------------------------

namespace {

template <class Visit> struct SphereQuery : btBroadphaseAabbCallback {
    explicit SphereQuery(Visit& v) : visit(v) {}
    Visit& visit;
    bool process(const btBroadphaseProxy* proxy) override {
        // Every object in this collision world is a btCollisionObject; its user index names its proxy.
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }
};

} // namespace

// Takes candidates from the broadphase by box and then tests each shape exactly. Results are
// appended to `out`, which is not cleared here.
void PhysicsWorld::OverlapSphere(Vector3 centre, float radius, int layerMask, std::vector<Collider*>& out) {
    SyncIfDirty();
    // The negated test catches NaN as well as negative radii. A radius of zero is allowed and
    // tests a point.
    if (!(radius >= 0.0f) || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
        !std::isfinite(radius))
        return;
    btVector3 c = ToBt(centre);
    btVector3 ext(radius, radius, radius);
    m_QueryScratch.clear();
    // Unsigned, so that the shift is well defined for a mask of -1, which has all 32 bits set.
    auto mask = static_cast<unsigned>(layerMask);
    auto visit = [&](int index) {
        const PhysicsProxy* p = ProxyAt(index);
        if (!p || !p->inWorld) return;
        for (size_t k = 0; k < p->colliders.size(); ++k) {
            const ColliderRecord& r = m_Colliders[static_cast<size_t>(p->colliders[k])];
            Collider* col = r.collider.Get();
            if (!r.alive || !col || !r.shape) continue;
            // Uses the layer of the collider's own object, not the one it collides on. A collider
            // on layer 8 under a body on layer 0 collides as layer 0 but is found with the mask
            // 256.
            int layer = col->gameObject().layer();
            if (((mask >> layer) & 1u) == 0) continue;
            btTransform pose =
                p->compound ? p->object->getWorldTransform() * p->compound->getChildTransform(static_cast<int>(k))
                            : p->object->getWorldTransform();
            if (ShapeOverlap::Sphere(*r.shape, pose, c, radius)) m_QueryScratch.emplace_back(r.order, col);
        }
    };
    SphereQuery<decltype(visit)> query(visit);
    m_Broadphase->aabbTest(c - ext, c + ext, query);
    // The broadphase reports objects in the order of its tree, so sorting by creation order is
    // what makes the result repeatable.
    std::sort(m_QueryScratch.begin(), m_QueryScratch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, col] : m_QueryScratch)
        out.push_back(col);
}

// Works from the component alone, with a temporary shape and the transform's current pose, so the
// collider needs no record. Without a shape the bounds are the default ones.
Bounds PhysicsWorld::StandaloneBounds(const Collider& c) {
    Vector3 ls = c.transform().lossyScale();
    Collider::ShapeParams params = c.Params();
    std::unique_ptr<btCollisionShape> shape = c.BuildShape(params, {std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
    if (!shape) return Bounds();
    btVector3 mn, mx;
    shape->getAabb(RelativePose(c.transform(), nullptr, params.center), mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

// Uses the synced pose, so a move made since the last sync may not show yet. A collider that is
// not in the world gives default bounds.
Bounds PhysicsWorld::BoundsOf(const Collider& c) {
    SyncIfDirty();
    if (c.m_Record < 0) return Bounds();
    const ColliderRecord& r = m_Colliders[static_cast<size_t>(c.m_Record)];
    if (!r.shape || r.proxy < 0 || !m_Proxies[static_cast<size_t>(r.proxy)].inWorld) return Bounds();
    btVector3 mn, mx;
    r.shape->getAabb(ColliderPose(r), mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

// Covers the solid colliders only, as triggers have objects of their own. On false `out` is left
// untouched.
bool PhysicsWorld::BodyBounds(const Rigidbody& rb, Bounds& out) {
    SyncIfDirty();
    if (rb.m_Record < 0) return false;
    const BodyRecord& b = m_Bodies[static_cast<size_t>(rb.m_Record)];
    if (b.proxy < 0) return false;
    const PhysicsProxy& p = m_Proxies[static_cast<size_t>(b.proxy)];
    if (!p.inWorld || p.colliders.empty()) return false;
    btVector3 mn, mx;
    p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), mn, mx);
    out.SetMinMax(FromBt(mn), FromBt(mx));
    return true;
}

Vector3 PhysicsWorld::WorldCenterOfMass(const Rigidbody& rb) {
    SyncIfDirty();
    if (rb.m_Record >= 0) {
        const BodyRecord& b = m_Bodies[static_cast<size_t>(rb.m_Record)];
        // Bullet's origin for a body is its centre of mass, so no offset is needed here.
        if (btRigidBody* body = RigidOf(b)) return FromBt(body->getWorldTransform().getOrigin());
    }
    return rb.transform().position();
}

int PhysicsWorld::objectCount() const { return m_World->getNumCollisionObjects(); }

int PhysicsWorld::manifoldCount() const {
    int n = 0;
    // Bullet also keeps manifolds for pairs whose boxes overlap without the shapes touching; those
    // have no contacts and are not counted.
    for (int i = 0; i < m_Dispatcher->getNumManifolds(); ++i)
        if (m_Dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0) ++n;
    return n;
}

} // namespace engine
