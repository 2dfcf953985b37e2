#pragma once
#include <string>

namespace engine {

/// What one graphics quality level turns on.
struct QualityLevel {
    std::string name;
    /// Shadow map size in texels; 0 draws no shadows.
    int shadowResolution = 0;
    /// Shadow filter taps per axis (1: hard edge; more: softer).
    int shadowFilterSize = 1;
    float shadowDistance = 60.0f;
    /// Multisample count for anti-aliasing (0 or 1: off).
    int antiAliasing = 0;
    bool bloom = false;
    /// Fraction of the screen resolution the 3D view renders at (then scaled up).
    float renderScale = 1.0f;
};

} // namespace engine
