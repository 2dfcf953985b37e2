#pragma once
#include "engine/data/FieldVisitor.h"

namespace engine {

/// A number of particles emitted at once, `time` seconds into each loop of a particle system,
/// repeated `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;

    void Fields(FieldVisitor& v) {
        BR_FIELD(v, time);
        BR_FIELD_IN(v, count, 0, 10000);
        BR_FIELD_IN(v, cycles, 0, 1000);
        BR_FIELD(v, interval);
    }
};

} // namespace engine
