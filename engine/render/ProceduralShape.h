#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The shapes a ProceduralMesh asset can be.
enum class ProceduralShape { Box, Sphere, Capsule, Cylinder, Plane };

template <> struct EnumNames<ProceduralShape> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}};
    }
};

} // namespace engine
