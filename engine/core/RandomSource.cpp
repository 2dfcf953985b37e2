/*
 * Expands a seed into two state words, from which NextU32 draws. The other draws all go through it
 * and advance the same state, so adding or reordering calls changes every later result.
 */
#include "engine/core/RandomSource.h"

#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void RandomSource::InitState(uint64_t seed) {
    m_Seed = seed;
    uint64_t x = seed;
    // SplitMix advances x, so the second word differs from the first.
    m_State[0] = SplitMix(x);
    m_State[1] = SplitMix(x);
}

uint32_t RandomSource::NextU32() {
    // xoroshiro128+
    uint64_t s0 = m_State[0], s1 = m_State[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    m_State[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    m_State[1] = Rotl(s1, 37);
    // The high half is kept because this generator's lowest bits are its weakest.
    return static_cast<uint32_t>(result >> 32);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first keeps the span from overflowing int, as with INT_MIN to INT_MAX.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU32() % span));
}

float RandomSource::Value() {
    // 24 bits over 2^24 - 1 steps so that both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding may land just above max; reversed bounds are left alone.
    if (v > max && max >= min) v = max;
    return v;
}

Vector3 RandomSource::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    // Uniform height gives uniform area on a sphere; fmax keeps rounding from passing sqrt a
    // negative.
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the radius cubed, hence the cube root: 0.125 gives radius 0.5.
Vector3 RandomSource::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

} // namespace engine
