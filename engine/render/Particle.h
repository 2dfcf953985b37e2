#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

/// One live particle, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color = Color::White();
    float size = 1.0f;
    /// Degrees, and degrees per second.
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

} // namespace engine
