/*
 * Registers the game's sound effects and two music loops with ClipSynth, each as a recipe: a
 * length in seconds, a function that fills a sample buffer, and a level. The effect functions
 * layer tones, filtered noise and drum hits at times given in seconds from the start of the clip.
 * Music is held as data instead: a Song lists bars of chord and melody, Play turns them into the
 * same kind of calls, and Loop wraps the song as a looping recipe. Noise generators are local and
 * start from fixed seeds, so no state is shared between clips.
 */
#include "game/Content/GameSounds.h"

#include "engine/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::ClipSynth;
using Buffer = ClipSynth::Buffer;
using Span = ClipSynth::Span;
using Noise = ClipSynth::Noise;
using Wave = ClipSynth::Wave;

constexpr double k_Pi = 3.14159265358979323846;

using S = ClipSynth;

void Click(Span b) {
    Noise n{11};
    S::Tone(b, 0, 0.05, 1800, 1500, 0.7f, Wave::Sine, 110, 0.0005);
    S::Hiss(b, n, 0, 0.008, 0.4f, 300, 8000, 8000, false, 0.0002);
}

void Coin(Span b) {
    S::Tone(b, 0.0, 0.08, S::Midi(83), S::Midi(83), 0.35f, Wave::Square, 6);
    S::Tone(b, 0.075, 0.37, S::Midi(88), S::Midi(88), 0.35f, Wave::Square, 8);
}

// Two strikes of the same four partials, the second 0.11 s later and 6% higher. The partials are
// not whole multiples of the lowest (3151 / 2093 is about 1.5), which gives a metallic ring.
void Key(Span b) {
    const double partials[] = {2093, 3151, 4228, 5290};
    const float amps[] = {0.45f, 0.25f, 0.16f, 0.1f};
    for (double strike : {0.0, 0.11}) {
        double shift = strike > 0 ? 1.06 : 1.0;
        for (int i = 0; i < 4; ++i)
            S::Tone(b, strike, 0.45, partials[i] * shift, partials[i] * shift, amps[i], Wave::Sine, 9 + i * 3, 0.001);
    }
}

void Explosion(Span b) {
    Noise n{23};
    S::Hiss(b, n, 0, 1.5, 1.4f, 3.2, 3200, 250, false, 0.004);
    S::Tone(b, 0, 1.2, 110, 32, 0.9f, Wave::Sine, 3.5, 0.003);
    S::Hiss(b, n, 0, 0.08, 0.5f, 40, 9000, 9000, true, 0.001);
}

void CannonShot(Span b) {
    Noise n{37};
    S::Tone(b, 0, 0.5, 170, 48, 0.9f, Wave::Sine, 8, 0.001);
    S::Hiss(b, n, 0, 0.4, 1.2f, 13, 2600, 500, false, 0.001);
}

void Whoosh(Span b) {
    Noise n{41};
    // The noise goes into a buffer of its own because the envelope below shapes the finished
    // samples.
    Buffer air(b.size(), 0.0f);
    S::Hiss(air, n, 0, 0.6, 1.6f, 0, 500, 2200, false, 0.001);
    for (size_t i = 0; i < b.size(); ++i) {
        // A sine-squared swell: 0 at the start, half at a quarter of the clip, full in the middle,
        // then back towards 0. The result is assigned, not added, so anything already in b would
        // be overwritten.
        double s = std::sin(k_Pi * static_cast<double>(i) / static_cast<double>(b.size()));
        b[i] = air[i] * static_cast<float>(s * s);
    }
}

void Chime(Span b) {
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Each note starts 0.08 s after the one before and is shortened by its own delay, so all
        // four end together at 1.4 s, the clip's length.
        double at = 0.08 * i;
        S::Tone(b, at, 1.4 - at, S::Midi(notes[i]), S::Midi(notes[i]), 0.3f, Wave::Sine, 3.5, 0.002);
        S::Tone(b, at, 0.6, S::Midi(notes[i]) * 2.76, S::Midi(notes[i]) * 2.76, 0.06f, Wave::Sine, 9, 0.001);
    }
}

void DrumRoll(Span b) {
    Noise n{53};
    const double rollEnd = 1.5;
    // Strokes come 18 to the second, about 27 in all, while the loudness climbs from 0.2 towards
    // 0.7; at 0.75 s it is 0.45.
    for (double t = 0; t < rollEnd; t += 1.0 / 18.0) {
        float amp = 0.2f + 0.5f * static_cast<float>(t / rollEnd);
        S::Snare(b, n, t, amp);
    }
    S::Kick(b, rollEnd, 0.9f);
    S::Snare(b, n, rollEnd, 0.9f);
    // The closing noise starts at 1.5 s and lasts 0.7 s, which is where the registered length of
    // 2.2 s comes from.
    S::Hiss(b, n, rollEnd, 0.7, 0.5f, 4, 9000, 6000, true, 0.001);
}

void Crunch(Span b) {
    Noise n{67};
    // A second generator places the grains, so their timing does not depend on the noise that
    // fills them.
    Noise when{71};
    for (int g = 0; g < 28; ++g) {
        // The scaling maps -1..1 onto 0..1, so grains start within the first 0.3 s and last 8 to
        // 20 ms. Later ones are quieter: 0.8 at the start, about 0.13 at 0.3 s.
        double at = 0.3 * (when.Next() * 0.5 + 0.5);
        double len = 0.008 + 0.012 * (when.Next() * 0.5 + 0.5);
        float amp = 0.8f * static_cast<float>(std::exp(-6.0 * at));
        S::Hiss(b, n, at, len, amp, 60, 1800, 900, false, 0.0005);
    }
    S::Tone(b, 0, 0.2, 110, 70, 0.6f, Wave::Sine, 18, 0.001);
}

// A solid smack: a bright noise crack over a short falling knock.
void Hit(Span b) {
    Noise n{79};
    S::Hiss(b, n, 0, 0.06, 0.9f, 45, 7000, 2500, true, 0.0005);
    S::Hiss(b, n, 0, 0.18, 0.6f, 22, 2400, 600, false, 0.0008);
    S::Tone(b, 0, 0.22, 420, 180, 0.7f, Wave::Triangle, 20, 0.001);
}

// A knock-out: a deep bonk, then a cheerful two-note rise that says "got one".
void KnockOut(Span b) {
    Noise n{83};
    S::Kick(b, 0, 0.8f);
    S::Hiss(b, n, 0, 0.1, 0.6f, 30, 5000, 1500, true, 0.0005);
    S::Tone(b, 0.07, 0.3, S::Midi(79), S::Midi(79), 0.4f, Wave::Square, 9, 0.002);
    // Seven semitones above the first note and overlapping it, this one ends at 0.75 s, exactly
    // the clip's length. The quiet sine below doubles it an octave higher.
    S::Tone(b, 0.2, 0.55, S::Midi(86), S::Midi(86), 0.42f, Wave::Square, 6, 0.002);
    S::Tone(b, 0.2, 0.5, S::Midi(98), S::Midi(98), 0.1f, Wave::Sine, 8, 0.002);
}

// A shot that breaks nothing: a soft, low thud in the sand, no crack and no ring.
void Miss(Span b) {
    Noise n{89};
    S::Tone(b, 0, 0.3, 95, 55, 0.9f, Wave::Sine, 14, 0.002);
    S::Hiss(b, n, 0, 0.25, 0.45f, 16, 900, 250, false, 0.003);
}

/// One bar of a loop: its chord (MIDI notes) and melody notes (beat, note, beats long).
struct Bar {
    // The root must come first, because Play derives the bass line from chord[0].
    int chord[3];
    std::vector<std::array<double, 3>> melody;
};

/// A seamless loop: its bars at a tempo, the lead's loudness, whether the bass and drums drive (eighths
/// and a kick on every beat), and the seed of its drums' noise.
struct Song {
    std::vector<Bar> bars;
    double bpm;
    float leadAmp;
    bool drive;
    std::uint32_t seed;

    double Beat() const { return 60.0 / bpm; }
    // Every bar has four beats. At 120 bpm a beat is 0.5 s and a bar 2 s, so four bars make an 8 s
    // loop.
    double BarLength() const { return 4 * Beat(); }
    double Seconds() const { return BarLength() * static_cast<double>(bars.size()); }

    void Play(Span b) const {
        const double beat = Beat();
        const double barLength = BarLength();
        // Seeded on each call, so every synthesis of the same song starts from the same noise.
        Noise n{seed};
        for (size_t i = 0; i < bars.size(); ++i) {
            const Bar& bar = bars[i];
            double t0 = barLength * static_cast<double>(i);
            for (int note : bar.chord)
                S::Tone(b, t0, barLength, S::Midi(note), S::Midi(note), 0.05f, Wave::Triangle, 0.5, 0.05, true);
            // Two octaves below the chord's root: 60 becomes 36. When the song drives, every
            // second eighth jumps up an octave, giving 36, 48, 36, 48.
            int root = bar.chord[0] - 24;
            for (int e = 0; e < 8; ++e) {
                int note = drive && e % 2 == 1 ? root + 12 : root;
                // Each note fills 90% of its eighth, so repeated notes stay separate: at 120 bpm,
                // 0.225 s of sound and 0.025 s of gap.
                S::Tone(b, t0 + e * beat / 2, beat / 2 * 0.9, S::Midi(note), S::Midi(note), 0.16f, Wave::Square, 5,
                        0.005, true);
            }
            // Times are in beats from the start of the bar: {3.5, 79, 0.5} at 120 bpm starts 1.75
            // s into it and sounds for 0.2375 s.
            for (const auto& m : bar.melody)
                S::Tone(b, t0 + m[0] * beat, m[2] * beat * 0.95, S::Midi(static_cast<int>(m[1])),
                        S::Midi(static_cast<int>(m[1])), leadAmp, Wave::Triangle, 2.5, 0.01, true);
            for (int k = 0; k < 4; ++k) {
                // The kick falls on beats 0 and 2, or on all four when the song drives; the snare
                // takes 1 and 3, and a hat sits halfway between beats.
                if (drive || k % 2 == 0) S::Kick(b, t0 + k * beat, 0.45f, true);
                if (k % 2 == 1) S::Snare(b, n, t0 + k * beat, 0.2f, true);
                S::Hat(b, n, t0 + k * beat + beat / 2, 0.12f, true);
                if (drive) S::Hat(b, n, t0 + k * beat, 0.06f, true);
            }
        }
    }
};

/// A song as a recipe: the song travels with it, so a background synthesis shares nothing.
ClipSynth::Recipe Loop(Song song, float peak) {
    // Read before the song is moved into the lambda; afterwards this parameter no longer holds the
    // bars to count.
    const double seconds = song.Seconds();
    return {seconds, [song = std::move(song)](Span b) { song.Play(b); }, peak, true};
}

Song MenuSong() {
    // C, G, A minor, F: bright and simple, two bars of question and two of answer.
    std::vector<Bar> bars = {
        {{60, 64, 67}, {{0, 76, 1}, {1, 79, 1}, {2, 84, 1.5}, {3.5, 79, 0.5}}},
        {{55, 59, 62}, {{0, 74, 1}, {1, 79, 1}, {2, 83, 1}, {3, 79, 1}}},
        {{57, 60, 64}, {{0, 76, 1}, {1, 81, 0.5}, {1.5, 79, 0.5}, {2, 76, 1}, {3, 72, 1}}},
        {{53, 57, 60}, {{0, 74, 1}, {1, 72, 1}, {2, 74, 2}}},
    };
    return {std::move(bars), 120, 0.2f, false, 89};
}

Song RaceSong() {
    // A minor, F, C, G twice; arpeggios first, then a tune an octave up.
    std::vector<Bar> bars;
    // Both halves of the song use this table, so the arpeggios and the tune share their harmony.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int i = 0; i < 4; ++i) {
        Bar bar{{chords[i][0], chords[i][1], chords[i][2]}, {}};
        // Eight half-beat steps cycle through the chord an octave up, and two octaves up from the
        // fourth step on. A minor gives 69, 72, 76, 81, 84, 88, 81, 84.
        for (int s = 0; s < 8; ++s)
            bar.melody.push_back({s * 0.5, static_cast<double>(chords[i][s % 3] + 12 + (s >= 3 ? 12 : 0)), 0.45});
        bars.push_back(bar);
    }
    // One melody for each row of chords, in the same order, since the loop below pairs them by
    // index.
    const std::vector<std::vector<std::array<double, 3>>> tune = {
        {{0, 81, 1}, {1, 84, 0.5}, {1.5, 83, 0.5}, {2, 81, 1}, {3, 76, 1}},
        {{0, 77, 1.5}, {1.5, 81, 0.5}, {2, 84, 2}},
        {{0, 84, 1}, {1, 86, 0.5}, {1.5, 84, 0.5}, {2, 83, 1}, {3, 79, 1}},
        {{0, 83, 1}, {1, 86, 1}, {2, 91, 2}},
    };
    for (int i = 0; i < 4; ++i)
        bars.push_back({{chords[i][0], chords[i][1], chords[i][2]}, tune[static_cast<size_t>(i)]});
    // Eight bars at 150 bpm, 1.6 s each, make a 12.8 s loop.
    return {std::move(bars), 150, 0.18f, true, 97};
}

} // namespace

// The lengths here and the times inside the functions are written separately, so a longer sound
// needs both changed.
void GameSounds::Register() {
    ClipSynth::Register("click", {0.05, Click, 0.7f});
    ClipSynth::Register("coin", {0.45, Coin, 0.8f});
    ClipSynth::Register("key", {0.6, Key, 0.8f});
    ClipSynth::Register("explosion", {1.5, Explosion, 0.95f});
    ClipSynth::Register("cannon-shot", {0.55, CannonShot, 0.9f});
    ClipSynth::Register("whoosh", {0.6, Whoosh, 0.7f});
    ClipSynth::Register("chime", {1.4, Chime, 0.8f});
    ClipSynth::Register("drum-roll", {2.2, DrumRoll, 0.85f});
    ClipSynth::Register("crunch", {0.45, Crunch, 0.85f});
    ClipSynth::Register("hit", {0.3, Hit, 0.85f});
    ClipSynth::Register("knock-out", {0.75, KnockOut, 0.9f});
    ClipSynth::Register("miss", {0.35, Miss, 0.7f});
    ClipSynth::Register("menu-music", Loop(MenuSong(), 0.6f));
    ClipSynth::Register("race-music", Loop(RaceSong(), 0.6f));
}
