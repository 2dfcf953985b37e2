#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What an audio device plays: sample rate, SDL sample format and channel count.
struct DeviceFormat {
    int frequency = 0;
    std::uint16_t format = 0;
    int channels = 0;

    /// 16-bit PCM (`frequency` Hz, `channels` interleaved) converted to this format by SDL, exactly as
    /// long as the result. Empty with `error` set when SDL cannot convert. Shares nothing, so it may
    /// run on any thread.
    std::vector<std::uint8_t> Convert(const std::vector<std::int16_t>& samples, int frequency, int channels,
                                      std::string& error) const;

    bool operator==(const DeviceFormat&) const = default;
};

} // namespace engine
