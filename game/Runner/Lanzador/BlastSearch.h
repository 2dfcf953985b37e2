#pragma once
#include "engine/core/Vector3.h"

/// The sphere search of grenades and barrels: every collider (all layers) overlapping the sphere, in
/// the order the physics returns them, whose object has a Destructible gets one Explode call.
struct BlastSearch {
    /// Returns how many Explode calls were made.
    static int Hit(engine::Vector3 centre, float searchRadius, float force, float radius, int damage);
};
