#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class PhysicsWorld;

/// Decides in the broadphase which pairs reach the narrow phase: never two colliders of one body, never
/// pairs on layers that ignore each other; a pair with a trigger needs a body on one side (kinematic
/// counts); a pair of solid colliders needs a dynamic body on one side.
class ProxyFilter : public btOverlapFilterCallback {
  public:
    explicit ProxyFilter(const PhysicsWorld& world) : m_World(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  private:
    const PhysicsWorld& m_World;
};

} // namespace engine
