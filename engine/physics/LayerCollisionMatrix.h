#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

/// Which pairs of the 32 layers collide (all by default). Symmetric.
class LayerCollisionMatrix {
  public:
    LayerCollisionMatrix() { m_Rows.fill(0xffffffffu); }

    /// False (and logged) when a layer is outside 0..31.
    bool SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return ((m_Rows[static_cast<size_t>(a)] >> b) & 1u) == 0;
    }

  private:
    std::array<uint32_t, 32> m_Rows{};
};

} // namespace engine
