#pragma once

namespace engine {

/// Keeps the final mix below full scale without hard clipping. It follows the mix's peak level (at once
/// up, over `releaseSeconds` down); while that level is above `threshold` the gain moves over
/// `attackSeconds` to what brings it down to the threshold, and once the level is back under it the
/// gain is 1 again. What
/// the gain has not caught yet (the first samples of a sudden peak) is bent softly towards `ceiling`,
/// which it never reaches. Below the threshold, with the gain back at 1, every sample passes unchanged.
/// Runs on the audio thread: no allocation, no locks.
class Limiter {
  public:
    struct Settings {
        /// Linear peak level where limiting starts (0.89 is about −1 dB).
        float threshold = 0.89f;
        /// The level no output sample reaches, below full scale.
        float ceiling = 0.98f;
        /// Seconds over which the gain falls towards what a new peak needs.
        float attackSeconds = 0.002f;
        /// Seconds over which the gain recovers towards 1.
        float releaseSeconds = 0.15f;
    };

    Limiter(int sampleRate, int channels);
    Limiter(int sampleRate, int channels, Settings settings);

    /// Limits `frames` interleaved frames in place (floats, full scale ±1).
    void Process(float* samples, int frames);
    /// The gain now applied, 0..1 (1 when nothing is limited).
    float gain() const { return m_Gain; }
    const Settings& settings() const { return m_Settings; }

  private:
    float Bend(float x) const;

    Settings m_Settings;
    int m_Channels;
    float m_Attack;
    float m_Release;
    /// The mix's level as the limiter follows it.
    float m_Envelope = 0.0f;
    float m_Gain = 1.0f;
};

} // namespace engine
