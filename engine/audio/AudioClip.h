#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;

/// A sound asset: 16-bit PCM samples, interleaved when there are two channels. Its samples are set
/// once, when it is made or loaded, so one clip can play on any number of sources at once.
/// As a data asset (`{"type": "AudioClip", ...}`) it names either a synthesiser preset
/// (`"preset": "coin"`) or a WAV file under the content folder (`"wav": "audio/coin.wav"`).
class AudioClip : public Object {
  public:
    /// Checks the data; null, with the reason on the error log, when it is unusable.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples);
    /// Reads a WAV file (any format SDL reads) and converts it to 16-bit PCM; null with an error
    /// line naming the file when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    /// Samples per second.
    int frequency() const { return m_Frequency; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return m_Channels; }
    const std::vector<std::int16_t>& data() const { return m_Samples; }
    /// Sample frames (one sample per channel) in the clip.
    size_t samples() const { return m_Samples.size() / static_cast<size_t>(m_Channels); }
    /// Seconds.
    double length() const { return static_cast<double>(samples()) / m_Frequency; }

    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    /// An empty clip, filled by loading.
    AudioClip() : AudioClip({}, 22050, 1, {}) {}

    void Fields(FieldVisitor& v);
    /// Makes the samples from `preset` or `wav` once the fields are read.
    void OnLoaded();

  private:
    int m_Frequency;
    int m_Channels;
    std::vector<std::int16_t> m_Samples;
    std::string m_Preset;
    std::string m_Wav;
};

} // namespace engine
