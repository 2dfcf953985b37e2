#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Discrete checks overlaps once per step; the continuous modes sweep fast bodies so they do not tunnel.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

template <> struct EnumNames<CollisionDetectionMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}};
    }
};

} // namespace engine
