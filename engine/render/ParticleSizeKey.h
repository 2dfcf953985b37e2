#pragma once
#include "engine/data/FieldVisitor.h"

namespace engine {

/// A size factor at a point of a particle's life (0 born, 1 dying); keys in between blend linearly.
struct ParticleSizeKey {
    float time = 0.0f;
    float size = 1.0f;

    void Fields(FieldVisitor& v) {
        BR_FIELD(v, time);
        BR_FIELD(v, size);
    }
};

} // namespace engine
