#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// What a particle system does to its object once it has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy };

template <> struct EnumNames<ParticleStopAction> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"None", 0}, {"Disable", 1}, {"Destroy", 2}}; }
};

} // namespace engine
