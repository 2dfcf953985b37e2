#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Local: particles move with the emitter (an aura). World: they stay where they were born (a trail).
enum class ParticleSimulationSpace { Local, World };

template <> struct EnumNames<ParticleSimulationSpace> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Local", 0}, {"World", 1}}; }
};

} // namespace engine
