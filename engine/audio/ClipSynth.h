#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Makes sounds in code, so nothing has to be downloaded or shipped. The engine keeps the mechanism
/// (a mono buffer, tones, filtered noise and drum voices); the sounds themselves are named recipes
/// that the game registers at start-up. The same recipe always gives the same samples (its noise is
/// seeded by the recipe and never touches the game's random source).
class ClipSynth {
  public:
    static constexpr int k_SampleRate = 22050;
    using Buffer = std::vector<float>;
    enum class Wave { Sine, Triangle, Square };

    /// A small seeded generator, so every recipe sounds the same on every run.
    struct Noise {
        std::uint32_t state;
        float Next() {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        }
    };

    /// A recipe: fills a buffer; the clip is scaled so that its loudest sample reaches `peak`.
    struct Recipe {
        std::function<Buffer()> make;
        float peak = 0.8f;
    };

    static double Midi(int note);
    /// Silence of `s` seconds.
    static Buffer Seconds(double s);
    /// Adds a note: attack, exponential decay (per second), and a short fade at its end so no note
    /// clicks. With `wrap` the note continues at the buffer's start (seamless music loops).
    static void Tone(Buffer& b, double start, double length, double freqFrom, double freqTo, float amp, Wave wave,
                     double decay, double attack = 0.004, bool wrap = false);
    /// Adds filtered noise: `cutoffFrom`..`cutoffTo` Hz of a one-pole low-pass; with `highPass` only
    /// what lies above the cut-off.
    static void Hiss(Buffer& b, Noise& n, double start, double length, float amp, double decay, double cutoffFrom,
                     double cutoffTo, bool highPass = false, double attack = 0.002, bool wrap = false);
    static void Kick(Buffer& b, double at, float amp, bool wrap = false);
    static void Snare(Buffer& b, Noise& n, double at, float amp, bool wrap = false);
    static void Hat(Buffer& b, Noise& n, double at, float amp, bool wrap = false);

    /// Adds (or replaces) the recipe of that name.
    static void Register(const std::string& name, Recipe recipe);
    /// The registered names, sorted.
    static std::vector<std::string> PresetNames();
    /// Null, with an error line naming the preset, for a name no recipe has.
    static std::shared_ptr<AudioClip> Create(const std::string& preset);
};

} // namespace engine
