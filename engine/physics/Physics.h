#pragma once
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace engine {

class Collider;

/// The current world's physics settings and queries.
class Physics {
  public:
    /// Default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    /// Enabled colliders, triggers included, on a layer of `layerMask` that touch or overlap the sphere,
    /// in creation order. Sees colliders enabled or disabled since the last step; moves since then are
    /// seen after the next step. Pointers are valid for the current call only.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                int layerMask = LayerMask::Everything());
    /// Same, into a reused list (cleared first); returns the count.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                     int layerMask = LayerMask::Everything());

    /// Layers 0..31; a pair that ignores each other neither collides nor triggers.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace engine
