#pragma once
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {

/// A seedable pseudo-random source that gives the same numbers on every platform for a seed.
class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 1) { InitState(seed); }
    void InitState(uint64_t seed);
    uint64_t seed() const { return m_Seed; }

    /// Uniform in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// A direction drawn uniformly on the unit sphere.
    Vector3 OnUnitSphere();
    /// A point drawn uniformly inside the unit sphere.
    Vector3 InsideUnitSphere();
    uint32_t NextU32();

  private:
    uint64_t m_Seed = 1;
    uint64_t m_State[2] = {};
};

} // namespace engine
