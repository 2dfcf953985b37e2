#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// The share of the way to its target the gain moves per sample for a time constant of `seconds`.
float Coefficient(float seconds, int sampleRate) {
    if (!(seconds > 0.0f) || sampleRate <= 0) return 1.0f;
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(sampleRate)));
}
} // namespace

Limiter::Limiter(int sampleRate, int channels) : Limiter(sampleRate, channels, Settings{}) {}

Limiter::Limiter(int sampleRate, int channels, Settings settings)
    : m_Settings(settings), m_Channels(std::max(1, channels)),
      m_Attack(Coefficient(settings.attackSeconds, sampleRate)),
      m_Release(Coefficient(settings.releaseSeconds, sampleRate)) {
    // A ceiling at or under the threshold would leave no room to bend into.
    m_Settings.ceiling = std::clamp(m_Settings.ceiling, 0.01f, 0.999f);
    m_Settings.threshold = std::clamp(m_Settings.threshold, 0.001f, m_Settings.ceiling * 0.99f);
}

float Limiter::Bend(float x) const {
    const float t = m_Settings.threshold, room = m_Settings.ceiling - t;
    float a = std::fabs(x);
    if (!(a > t)) return x;
    // Continuous in value and slope at the threshold, and below the ceiling however far above it.
    float bent = t + room * std::tanh((a - t) / room);
    bent = std::min(bent, m_Settings.ceiling);
    return x < 0.0f ? -bent : bent;
}

void Limiter::Process(float* samples, int frames) {
    const float t = m_Settings.threshold;
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * m_Channels;
        float peak = 0.0f;
        for (int c = 0; c < m_Channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        // A NaN or infinity from upstream must not stick in the envelope.
        if (!std::isfinite(peak)) peak = 0.0f;
        // The level jumps to a new peak and falls over the release, so it holds across the troughs of
        // a loud wave; the gain goes down towards what that level needs over the attack (smooth, no
        // step), and back up as the level falls.
        m_Envelope = std::max(peak, m_Envelope + (peak - m_Envelope) * m_Release);
        float wanted = m_Envelope > t ? t / m_Envelope : 1.0f;
        m_Gain = wanted < m_Gain ? m_Gain + (wanted - m_Gain) * m_Attack : wanted;
        if (m_Gain == 1.0f && !(peak > t)) continue;
        for (int c = 0; c < m_Channels; ++c)
            frame[c] = Bend(frame[c] * m_Gain);
    }
}

} // namespace engine
