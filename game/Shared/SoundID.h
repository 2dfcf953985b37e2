#pragma once
#include <string>
#include <utility>
#include <vector>

namespace RizevOderer::Runner {

/// The sounds the audio manager knows by name; scene data pairs each with a clip.
enum class SoundID : int { None = 0, CoinSound = 1, KeySound = 2, ButtonSound = 3, MenuMusic = 4 };

/// "CoinSound", or the number for a value without a name.
std::string SoundIDName(SoundID id);

} // namespace RizevOderer::Runner

namespace engine {
template <class E> struct EnumNames;
template <> struct EnumNames<RizevOderer::Runner::SoundID> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"CoinSound", 1}, {"KeySound", 2}, {"ButtonSound", 3}, {"MenuMusic", 4}};
    }
};
} // namespace engine
