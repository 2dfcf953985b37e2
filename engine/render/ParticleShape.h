#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Where particles start and which way they fly, in the emitter's frame.
enum class ParticleShape {
    /// From the centre, in every direction.
    Point,
    /// From inside a ball of the shape radius, outwards.
    Sphere,
    /// As Sphere, upper half only (+y).
    Hemisphere,
    /// From a disc of the shape radius, within the cone angle around +y.
    Cone,
};

template <> struct EnumNames<ParticleShape> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}};
    }
};

} // namespace engine
