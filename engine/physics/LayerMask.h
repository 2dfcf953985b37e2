#pragma once
#include "engine/data/FieldName.h"

#include <initializer_list>

namespace engine {

/// A set of physics layers (0..31) as bits; scene data stores it as the integer `value`.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    static constexpr int Everything() { return -1; }
    static constexpr int Nothing() { return 0; }
    /// The mask holding the given layers; layers outside 0..31 are left out.
    static constexpr int GetMask(std::initializer_list<int> layers) {
        unsigned bits = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) bits |= 1u << l;
        return static_cast<int>(bits);
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    template <class V> void Fields(V& v) { BR_FIELD(v, value); }
};

} // namespace engine
