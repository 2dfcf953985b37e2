#pragma once
#include "engine/core/Color.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

/// A colour at a point of a particle's life (0 born, 1 dying); keys in between blend linearly.
struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::White();

    void Fields(FieldVisitor& v) {
        BR_FIELD(v, time);
        BR_FIELD(v, color);
    }
};

} // namespace engine
