#pragma once
#include "engine/core/Bounds.h"

#include <glm/mat4x4.hpp>

#include <cmath>

namespace engine {

/// The world-space box around a local box moved by `m` (rotation grows it to hold every corner).
inline Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    glm::vec3 c = glm::vec3(m * glm::vec4(local.center.x, local.center.y, local.center.z, 1.0f));
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[i] += std::fabs(m[j][i]) * local.extents[j];
    Bounds b;
    b.center = {c.x, c.y, c.z};
    b.extents = {e.x, e.y, e.z};
    return b;
}

} // namespace engine
