/*
 * Clears or sets one bit in each of two rows, so that a layer pair reads the same from both sides;
 * an out-of-range layer is logged and leaves the table untouched.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

bool LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return false;
    }
    // Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
    uint32_t bitB = 1u << b, bitA = 1u << a;
    auto& ra = m_Rows[static_cast<size_t>(a)];
    auto& rb = m_Rows[static_cast<size_t>(b)];
    if (ignore) {
        ra &= ~bitB;
        rb &= ~bitA;
    } else {
        ra |= bitB;
        rb |= bitA;
    }
    return true;
}

} // namespace engine
