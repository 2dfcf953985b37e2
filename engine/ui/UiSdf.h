#pragma once

namespace engine {

/// How a UI vertex samples its texture: a negative edge reads plain colour; otherwise the alpha
/// channel is a distance field cut at `edge` with `softness` of smoothing on each side.
struct UiSdf {
    float edge = -1.0f;
    float softness = 0.0f;
};

} // namespace engine
