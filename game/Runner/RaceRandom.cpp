#include "game/Runner/RaceRandom.h"

#include "engine/core/Random.h"

namespace RizevOderer::Runner {

int RaceRandom::Integer(int a, int b) {
    if (b < a) return a;
    // The engine's integer draw excludes its upper bound.
    return engine::Random::Range(a, b + 1);
}

float RaceRandom::Real(float a, float b) { return engine::Random::Range(a, b); }

} // namespace RizevOderer::Runner
