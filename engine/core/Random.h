#pragma once
#include "engine/core/World.h"

namespace engine {

/// The current world's random source, for game code.
struct Random {
    static void InitState(uint64_t seed) { World::Current()->random().InitState(seed); }
    /// [min, max): the upper bound is excluded.
    static int Range(int minInclusive, int maxExclusive) {
        return World::Current()->random().Range(minInclusive, maxExclusive);
    }
    /// [min, max]: both ends included.
    static float Range(float min, float max) { return World::Current()->random().Range(min, max); }
    static float value() { return World::Current()->random().Value(); }
    static Vector3 onUnitSphere() { return World::Current()->random().OnUnitSphere(); }
    static Vector3 insideUnitSphere() { return World::Current()->random().InsideUnitSphere(); }
};

} // namespace engine
