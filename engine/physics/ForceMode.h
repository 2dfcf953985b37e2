#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// How AddForce / AddTorque read their argument. All four take effect at the next physics step.
enum class ForceMode {
    /// A force in newtons, applied over one step (continuous).
    Force,
    /// An acceleration, applied over one step whatever the mass.
    Acceleration,
    /// A change of momentum, at once.
    Impulse,
    /// A change of velocity, at once, whatever the mass.
    VelocityChange,
};

template <> struct EnumNames<ForceMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}};
    }
};

} // namespace engine
