#pragma once
#include <cstdint>

namespace engine {

/// One vertex of UI geometry as the GPU reads it.
struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    /// Distance-field threshold of a text glyph (0..1), or negative for a plain textured vertex.
    float sdfEdge;
    /// Half-width of the distance-field edge's smoothing, in the field's 0..1 units.
    float sdfSoftness;
};

} // namespace engine
