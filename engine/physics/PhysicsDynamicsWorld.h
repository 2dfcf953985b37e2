#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

/// Bullet's dynamics world, opened up to drop the contacts it predicts for continuous bodies. Bullet
/// keeps those manifolds in the dispatcher until the next step and does not clean them when an object
/// leaves the world, so an object freed between steps would stay referenced by them.
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void ReleasePredictiveContacts() { releasePredictiveContacts(); }
};

} // namespace engine
