#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ClipJob;
class FieldVisitor;

/// A sound asset: 16-bit PCM samples, interleaved when there are two channels. Its samples are set
/// once, when it is made or loaded, so one clip can play on any number of sources at once.
/// As a data asset (`{"type": "AudioClip", ...}`) it names either a synthesiser preset
/// (`"preset": "coin"`) or a WAV file under the content folder (`"wav": "audio/coin.wav"`).
/// A preset loaded while an AudioSystem runs is made in the background: its format and length are
/// known at once, its samples arrive later (`ready()`); `data()` waits for them.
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
    /// The samples; while they are still being made this waits for them (or makes them here).
    const std::vector<std::int16_t>& data() const;
    /// False while the samples are still being made in the background. Never blocks.
    bool ready() const;
    /// Sample frames (one sample per channel) in the clip, known before its samples are made.
    size_t samples() const { return m_Frames; }
    /// Seconds.
    double length() const { return static_cast<double>(samples()) / m_Frequency; }

    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    /// An empty clip, filled by loading.
    AudioClip() : AudioClip({}, 22050, 1, {}) {}

    void Fields(FieldVisitor& v);
    /// Makes the samples from `preset` or `wav` once the fields are read.
    void OnLoaded();

  private:
    /// From the preset's recipe: by the audio system's worker when there is one, else at once.
    void Synthesise();

    int m_Frequency;
    int m_Channels;
    size_t m_Frames;
    // Filled from the job the first time they are read; the clip is only read on the main thread.
    mutable std::vector<std::int16_t> m_Samples;
    mutable std::shared_ptr<ClipJob> m_Job;
    std::string m_Preset;
    std::string m_Wav;
};

} // namespace engine
