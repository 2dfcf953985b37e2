#include "engine/audio/DeviceFormat.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

std::vector<std::uint8_t> DeviceFormat::Convert(const std::vector<std::int16_t>& samples, int fromFrequency,
                                                int fromChannels, std::string& error) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fromChannels), fromFrequency, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        error = SDL_GetError();
        return {};
    }
    const size_t length = samples.size() * sizeof(std::int16_t);
    if (!cvt.needed) {
        std::vector<std::uint8_t> same(length);
        std::memcpy(same.data(), samples.data(), length);
        return same;
    }
    // SDL works in place in a buffer len_mult times the input (16 times for 22050 Hz mono to 44100 Hz
    // stereo, four of them used): keep only the result, not the work space.
    std::vector<std::uint8_t> work(length * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), samples.data(), length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return {};
    }
    return std::vector<std::uint8_t>(work.begin(), work.begin() + cvt.len_cvt);
}

} // namespace engine
