#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {

namespace {

constexpr double k_Rate = ClipSynth::k_SampleRate;
constexpr double k_Pi = 3.14159265358979323846;

using Buffer = std::vector<float>;

/// A small seeded generator, so every preset sounds the same on every run.
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Square };

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

float Shape(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * k_Pi * p));
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square: {
        // A few odd harmonics: bright like a square, without its harsh aliasing.
        double x = 2.0 * k_Pi * p;
        return static_cast<float>(std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5 + std::sin(7 * x) / 7);
    }
    }
    return 0.0f;
}

/// Adds a note: attack, exponential decay (per second), and a short fade at its end so no note
/// clicks. With `wrap` the note continues at the buffer's start (seamless music loops).
void Tone(Buffer& b, double start, double length, double freqFrom, double freqTo, float amp, Wave wave, double decay,
          double attack = 0.004, bool wrap = false) {
    size_t first = static_cast<size_t>(start * k_Rate);
    size_t count = static_cast<size_t>(length * k_Rate);
    double phase = 0.0;
    const double fade = std::min(0.01, length / 4);
    // Sweep and decay as per-sample factors: the same curves without a pow and exp per sample.
    const double sweep = count > 0 ? std::pow(freqTo / freqFrom, 1.0 / static_cast<double>(count)) : 1.0;
    const double fall = std::exp(-decay / k_Rate);
    double f = freqFrom;
    double decayed = 1.0;
    for (size_t i = 0; i < count; ++i, f *= sweep, decayed *= fall) {
        size_t at = first + i;
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        double t = static_cast<double>(i) / k_Rate;
        phase += f / k_Rate;
        double env = decayed;
        if (t < attack) env *= t / attack;
        if (length - t < fade) env *= (length - t) / fade;
        b[at] += amp * static_cast<float>(env) * Shape(wave, phase);
    }
}

/// Adds filtered noise: `cutoffFrom`..`cutoffTo` Hz of a one-pole low-pass; with `highPass` only
/// what lies above the cut-off.
void Hiss(Buffer& b, Noise& n, double start, double length, float amp, double decay, double cutoffFrom, double cutoffTo,
          bool highPass = false, double attack = 0.002, bool wrap = false) {
    size_t first = static_cast<size_t>(start * k_Rate);
    size_t count = static_cast<size_t>(length * k_Rate);
    float low = 0.0f;
    const double fade = std::min(0.01, length / 4);
    const double fall = std::exp(-decay / k_Rate);
    double decayed = 1.0;
    float a = 0.0f;
    for (size_t i = 0; i < count; ++i, decayed *= fall) {
        size_t at = first + i;
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        double t = static_cast<double>(i) / k_Rate;
        // The filter follows a sweeping cut-off every 32 samples, far below hearing.
        if (i % 32 == 0) {
            double cutoff = cutoffFrom + (cutoffTo - cutoffFrom) * (t / length);
            a = static_cast<float>(1.0 - std::exp(-2.0 * k_Pi * cutoff / k_Rate));
        }
        float x = n.Next();
        low += a * (x - low);
        double env = decayed;
        if (t < attack) env *= t / attack;
        if (length - t < fade) env *= (length - t) / fade;
        b[at] += amp * static_cast<float>(env) * (highPass ? x - low : low);
    }
}

Buffer Seconds(double s) { return Buffer(static_cast<size_t>(s * k_Rate), 0.0f); }

void Kick(Buffer& b, double at, float amp, bool wrap = false) {
    Tone(b, at, 0.28, 130, 42, amp, Wave::Sine, 14, 0.002, wrap);
}
void Snare(Buffer& b, Noise& n, double at, float amp, bool wrap = false) {
    Hiss(b, n, at, 0.18, amp, 22, 5000, 3000, false, 0.001, wrap);
    Tone(b, at, 0.12, 200, 170, amp * 0.5f, Wave::Sine, 30, 0.001, wrap);
}
void Hat(Buffer& b, Noise& n, double at, float amp, bool wrap = false) {
    Hiss(b, n, at, 0.05, amp, 70, 6000, 6000, true, 0.001, wrap);
}

Buffer Click() {
    Buffer b = Seconds(0.05);
    Noise n{11};
    Tone(b, 0, 0.05, 1800, 1500, 0.7f, Wave::Sine, 110, 0.0005);
    Hiss(b, n, 0, 0.008, 0.4f, 300, 8000, 8000, false, 0.0002);
    return b;
}

Buffer Coin() {
    Buffer b = Seconds(0.45);
    Tone(b, 0.0, 0.08, Midi(83), Midi(83), 0.35f, Wave::Square, 6);
    Tone(b, 0.075, 0.37, Midi(88), Midi(88), 0.35f, Wave::Square, 8);
    return b;
}

Buffer Key() {
    Buffer b = Seconds(0.6);
    const double partials[] = {2093, 3151, 4228, 5290};
    const float amps[] = {0.45f, 0.25f, 0.16f, 0.1f};
    for (double strike : {0.0, 0.11}) {
        double shift = strike > 0 ? 1.06 : 1.0;
        for (int i = 0; i < 4; ++i)
            Tone(b, strike, 0.45, partials[i] * shift, partials[i] * shift, amps[i], Wave::Sine, 9 + i * 3, 0.001);
    }
    return b;
}

Buffer Explosion() {
    Buffer b = Seconds(1.5);
    Noise n{23};
    Hiss(b, n, 0, 1.5, 1.4f, 3.2, 3200, 250, false, 0.004);
    Tone(b, 0, 1.2, 110, 32, 0.9f, Wave::Sine, 3.5, 0.003);
    Hiss(b, n, 0, 0.08, 0.5f, 40, 9000, 9000, true, 0.001);
    return b;
}

Buffer CannonShot() {
    Buffer b = Seconds(0.55);
    Noise n{37};
    Tone(b, 0, 0.5, 170, 48, 0.9f, Wave::Sine, 8, 0.001);
    Hiss(b, n, 0, 0.4, 1.2f, 13, 2600, 500, false, 0.001);
    return b;
}

Buffer Whoosh() {
    Buffer b = Seconds(0.6);
    Noise n{41};
    Buffer air = Seconds(0.6);
    Hiss(air, n, 0, 0.6, 1.6f, 0, 500, 2200, false, 0.001);
    for (size_t i = 0; i < b.size(); ++i) {
        double s = std::sin(k_Pi * static_cast<double>(i) / static_cast<double>(b.size()));
        b[i] = air[i] * static_cast<float>(s * s);
    }
    return b;
}

Buffer Chime() {
    Buffer b = Seconds(1.4);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        double at = 0.08 * i;
        Tone(b, at, 1.4 - at, Midi(notes[i]), Midi(notes[i]), 0.3f, Wave::Sine, 3.5, 0.002);
        Tone(b, at, 0.6, Midi(notes[i]) * 2.76, Midi(notes[i]) * 2.76, 0.06f, Wave::Sine, 9, 0.001);
    }
    return b;
}

Buffer DrumRoll() {
    Buffer b = Seconds(2.2);
    Noise n{53};
    const double rollEnd = 1.5;
    for (double t = 0; t < rollEnd; t += 1.0 / 18.0) {
        float amp = 0.2f + 0.5f * static_cast<float>(t / rollEnd);
        Snare(b, n, t, amp);
    }
    Kick(b, rollEnd, 0.9f);
    Snare(b, n, rollEnd, 0.9f);
    Hiss(b, n, rollEnd, 0.7, 0.5f, 4, 9000, 6000, true, 0.001);
    return b;
}

Buffer Crunch() {
    Buffer b = Seconds(0.45);
    Noise n{67};
    Noise when{71};
    for (int g = 0; g < 28; ++g) {
        double at = 0.3 * (when.Next() * 0.5 + 0.5);
        double len = 0.008 + 0.012 * (when.Next() * 0.5 + 0.5);
        float amp = 0.8f * static_cast<float>(std::exp(-6.0 * at));
        Hiss(b, n, at, len, amp, 60, 1800, 900, false, 0.0005);
    }
    Tone(b, 0, 0.2, 110, 70, 0.6f, Wave::Sine, 18, 0.001);
    return b;
}

/// One bar of a loop: its chord (MIDI notes) and melody notes (beat, note, beats long).
struct Bar {
    int chord[3];
    std::vector<std::array<double, 3>> melody;
};

Buffer Music(const std::vector<Bar>& bars, double bpm, float leadAmp, bool drive, std::uint32_t seed) {
    const double beat = 60.0 / bpm;
    const double barLength = 4 * beat;
    Buffer b = Seconds(barLength * static_cast<double>(bars.size()));
    Noise n{seed};
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        double t0 = barLength * static_cast<double>(i);
        for (int note : bar.chord)
            Tone(b, t0, barLength, Midi(note), Midi(note), 0.05f, Wave::Triangle, 0.5, 0.05, true);
        int root = bar.chord[0] - 24;
        for (int e = 0; e < 8; ++e) {
            int note = drive && e % 2 == 1 ? root + 12 : root;
            Tone(b, t0 + e * beat / 2, beat / 2 * 0.9, Midi(note), Midi(note), 0.16f, Wave::Square, 5, 0.005, true);
        }
        for (const auto& m : bar.melody)
            Tone(b, t0 + m[0] * beat, m[2] * beat * 0.95, Midi(static_cast<int>(m[1])), Midi(static_cast<int>(m[1])),
                 leadAmp, Wave::Triangle, 2.5, 0.01, true);
        for (int k = 0; k < 4; ++k) {
            if (drive || k % 2 == 0) Kick(b, t0 + k * beat, 0.45f, true);
            if (k % 2 == 1) Snare(b, n, t0 + k * beat, 0.2f, true);
            Hat(b, n, t0 + k * beat + beat / 2, 0.12f, true);
            if (drive) Hat(b, n, t0 + k * beat, 0.06f, true);
        }
    }
    return b;
}

Buffer MenuMusic() {
    // C, G, A minor, F: bright and simple, two bars of question and two of answer.
    const std::vector<Bar> bars = {
        {{60, 64, 67}, {{0, 76, 1}, {1, 79, 1}, {2, 84, 1.5}, {3.5, 79, 0.5}}},
        {{55, 59, 62}, {{0, 74, 1}, {1, 79, 1}, {2, 83, 1}, {3, 79, 1}}},
        {{57, 60, 64}, {{0, 76, 1}, {1, 81, 0.5}, {1.5, 79, 0.5}, {2, 76, 1}, {3, 72, 1}}},
        {{53, 57, 60}, {{0, 74, 1}, {1, 72, 1}, {2, 74, 2}}},
    };
    return Music(bars, 120, 0.2f, false, 89);
}

Buffer RaceMusic() {
    // A minor, F, C, G twice; arpeggios first, then a tune an octave up.
    std::vector<Bar> bars;
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int i = 0; i < 4; ++i) {
        Bar bar{{chords[i][0], chords[i][1], chords[i][2]}, {}};
        for (int s = 0; s < 8; ++s)
            bar.melody.push_back({s * 0.5, static_cast<double>(chords[i][s % 3] + 12 + (s >= 3 ? 12 : 0)), 0.45});
        bars.push_back(bar);
    }
    const std::vector<std::vector<std::array<double, 3>>> tune = {
        {{0, 81, 1}, {1, 84, 0.5}, {1.5, 83, 0.5}, {2, 81, 1}, {3, 76, 1}},
        {{0, 77, 1.5}, {1.5, 81, 0.5}, {2, 84, 2}},
        {{0, 84, 1}, {1, 86, 0.5}, {1.5, 84, 0.5}, {2, 83, 1}, {3, 79, 1}},
        {{0, 83, 1}, {1, 86, 1}, {2, 91, 2}},
    };
    for (int i = 0; i < 4; ++i)
        bars.push_back({{chords[i][0], chords[i][1], chords[i][2]}, tune[static_cast<size_t>(i)]});
    return Music(bars, 150, 0.18f, true, 97);
}

std::vector<std::int16_t> ToPcm(const Buffer& b, float peak) {
    float top = 0.0f;
    for (float v : b)
        top = std::max(top, std::fabs(v));
    float scale = top > 0.0f ? peak / top : 0.0f;
    std::vector<std::int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return out;
}

struct Preset {
    std::function<Buffer()> make;
    float peak;
};

const std::map<std::string, Preset>& Presets() {
    static const std::map<std::string, Preset> k_Presets = {
        {"click", {Click, 0.7f}},
        {"coin", {Coin, 0.8f}},
        {"key", {Key, 0.8f}},
        {"explosion", {Explosion, 0.95f}},
        {"cannon-shot", {CannonShot, 0.9f}},
        {"whoosh", {Whoosh, 0.7f}},
        {"chime", {Chime, 0.8f}},
        {"drum-roll", {DrumRoll, 0.85f}},
        {"crunch", {Crunch, 0.85f}},
        {"menu-music", {MenuMusic, 0.6f}},
        {"race-music", {RaceMusic, 0.6f}},
    };
    return k_Presets;
}

} // namespace

const std::vector<std::string>& ClipSynth::PresetNames() {
    static const std::vector<std::string> k_Names = {"click",       "coin",       "key",       "explosion",
                                                     "cannon-shot", "whoosh",     "chime",     "drum-roll",
                                                     "crunch",      "menu-music", "race-music"};
    return k_Names;
}

std::shared_ptr<AudioClip> ClipSynth::Create(const std::string& preset) {
    auto it = Presets().find(preset);
    if (it == Presets().end()) {
        Log::Error("ClipSynth: no preset named '" + preset + "'");
        return nullptr;
    }
    return AudioClip::Create(preset, ClipSynth::k_SampleRate, 1, ToPcm(it->second.make(), it->second.peak));
}

} // namespace engine
