/*
 * Finds a SoundID's name by searching its EnumNames table by value; 7, which has no row, becomes
 * "7".
 */
#include "game/Shared/SoundID.h"

namespace RizevOderer::Runner {

std::string SoundIDName(SoundID id) {
    for (auto& [name, value] : engine::EnumNames<SoundID>::Get())
        if (value == static_cast<int>(id)) return name;
    return std::to_string(static_cast<int>(id));
}

} // namespace RizevOderer::Runner
