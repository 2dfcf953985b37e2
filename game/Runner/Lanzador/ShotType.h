/*
 * Defines the cannon's shot kinds and pairs each value with its name as text.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

/// What the cannon fires.
enum class ShotType : int { Normal = 0, Ametralladora = 1, Grenade = 2 };

namespace engine {
template <class E> struct EnumNames;
template <> struct EnumNames<ShotType> {
    // Kept in step with the enum by hand: a value added there also needs an entry here.
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Normal", 0}, {"Ametralladora", 1}, {"Grenade", 2}};
    }
};
} // namespace engine
