#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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
    /// Windows (threads) a long clip is made in at most, and the shortest clip worth splitting.
    static constexpr unsigned k_Windows = 4;
    static constexpr double k_WindowedSeconds = 2.0;
    using Buffer = std::vector<float>;
    /// The samples a recipe writes into (its length is the recipe's), and the window of them being
    /// made: a long clip may be made in windows on several threads, each running the whole recipe
    /// but paying only for its own samples. Tones and noises keep their running state over every
    /// sample and write only inside the window, so each sample gets the same additions in the same
    /// order as when made whole.
    class Span {
      public:
        Span(Buffer& b) : Span(std::span<float>(b)) {}
        Span(std::span<float> all) : Span(all, 0, all.size()) {}
        Span(std::span<float> all, size_t from, size_t to) : m_All(all), m_From(from), m_To(to) {}
        size_t size() const { return m_All.size(); }
        float& operator[](size_t i) const { return m_All[i]; }
        /// True for a sample inside the window.
        bool Makes(size_t at) const { return at >= m_From && at < m_To; }
        /// One past the window's last sample.
        size_t end() const { return m_To; }

      private:
        std::span<float> m_All;
        size_t m_From;
        size_t m_To;
    };
    enum class Wave { Sine, Triangle, Square };

    /// A small seeded generator, so every recipe sounds the same on every run.
    struct Noise {
        std::uint32_t state;
        float Next() {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        }
    };

    /// A recipe: `fill` adds its sound to a silent buffer of `seconds`; the clip is scaled so that its
    /// loudest sample reaches `peak`. The length is known before anything is made, so a clip made in the
    /// background plays (and counts, and ends) as if it were already there. `fill` may run on another
    /// thread: it must only use what it is given and its own locals.
    struct Recipe {
        double seconds = 0.0;
        std::function<void(Span)> fill;
        float peak = 0.8f;
        /// The recipe may be made in windows on several threads: it only adds to its samples through
        /// the synthesiser's voices and reads back nothing it wrote (the music loops).
        bool windows = false;
    };

    static double Midi(int note);
    /// Sample frames in `s` seconds.
    static size_t Frames(double s);
    /// Silence of `s` seconds.
    static Buffer Seconds(double s);
    /// Adds a note: attack, exponential decay (per second), and a short fade at its end so no note
    /// clicks. With `wrap` the note continues at the buffer's start (seamless music loops).
    static void Tone(Span b, double start, double length, double freqFrom, double freqTo, float amp, Wave wave,
                     double decay, double attack = 0.004, bool wrap = false);
    /// Adds filtered noise: `cutoffFrom`..`cutoffTo` Hz of a one-pole low-pass; with `highPass` only
    /// what lies above the cut-off.
    static void Hiss(Span b, Noise& n, double start, double length, float amp, double decay, double cutoffFrom,
                     double cutoffTo, bool highPass = false, double attack = 0.002, bool wrap = false);
    static void Kick(Span b, double at, float amp, bool wrap = false);
    static void Snare(Span b, Noise& n, double at, float amp, bool wrap = false);
    static void Hat(Span b, Noise& n, double at, float amp, bool wrap = false);

    /// Adds (or replaces) the recipe of that name.
    static void Register(const std::string& name, Recipe recipe);
    /// The registered names, sorted.
    static std::vector<std::string> PresetNames();
    /// The recipe of that name; null, with an error line naming the preset, for a name no recipe has.
    static const Recipe* Find(const std::string& preset);
    /// The recipe's samples: 16-bit mono PCM at k_SampleRate, scaled to its peak. Touches nothing
    /// shared, so it may run on any thread; a long recipe that allows it is made in windows on up to
    /// k_Windows threads at once, to the same bytes.
    static std::vector<std::int16_t> Render(const Recipe& recipe);
    /// The preset's clip, made at once. Null, with an error line naming the preset, for a name no
    /// recipe has.
    static std::shared_ptr<AudioClip> Create(const std::string& preset);
};

} // namespace engine
