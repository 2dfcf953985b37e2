/*
 * Turns named recipes into 16-bit mono samples. Render gives a recipe a silent float buffer, its
 * fill adds tones, noise and drums through a Span, and ToPcm scales the finished sum, so
 * amplitudes inside a recipe matter only relative to each other. Long recipes that allow it are
 * filled in several windows on separate threads and joined before scaling. The recipe book is
 * shared by Register, PresetNames and Find, and a recipe must be registered before Create can find
 * it.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/RecipeBook.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

namespace {

constexpr double k_Rate = ClipSynth::k_SampleRate;
constexpr double k_Pi = 3.14159265358979323846;

using Buffer = ClipSynth::Buffer;
using Span = ClipSynth::Span;
using Wave = ClipSynth::Wave;

// Phase counts in cycles, not radians, and only its fraction matters. The triangle runs from -1 at
// 0 through 0 at 0.25 to 1 at 0.5, then back down.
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

std::vector<std::int16_t> ToPcm(const Buffer& b, float peak) {
    float top = 0.0f;
    for (float v : b)
        top = std::max(top, std::fabs(v));
    // With a loudest sample of 1.6 and a peak of 0.8 the scale is 0.5, and that sample becomes
    // 26214. An all-silent buffer takes scale 0, which avoids dividing by zero.
    float scale = top > 0.0f ? peak / top : 0.0f;
    std::vector<std::int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return out;
}

// The book is built on the first call, so it exists however early a recipe is registered.
RecipeBook<ClipSynth::Recipe>& Recipes() {
    static RecipeBook<ClipSynth::Recipe> s_Recipes;
    return s_Recipes;
}

} // namespace

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
double ClipSynth::Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Part samples are cut off: 0.05 s is 1102.5 samples and gives 1102.
size_t ClipSynth::Frames(double s) { return static_cast<size_t>(s * k_Rate); }

Buffer ClipSynth::Seconds(double s) { return Buffer(Frames(s), 0.0f); }

void ClipSynth::Tone(Span b, double start, double length, double freqFrom, double freqTo, float amp, Wave wave,
                     double decay, double attack, bool wrap) {
    size_t first = static_cast<size_t>(start * k_Rate);
    size_t count = static_cast<size_t>(length * k_Rate);
    double phase = 0.0;
    // A 0.28 s note fades over its last 0.01 s; a 0.02 s note fades over only 0.005 s, so the fade
    // never takes more than a quarter.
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
        // The phase advances before the window test; otherwise a window that begins in mid-note
        // would start the wave at the wrong point.
        phase += f / k_Rate;
        if (!b.Makes(at)) {
            // Past the window a plain note cannot come back into it, but a wrapped one can
            // re-enter through the buffer's start and has to run on.
            if (!wrap && at >= b.end()) break;
            continue;
        }
        double t = static_cast<double>(i) / k_Rate;
        double env = decayed;
        if (t < attack) env *= t / attack;
        if (length - t < fade) env *= (length - t) / fade;
        b[at] += amp * static_cast<float>(env) * Shape(wave, phase);
    }
}

void ClipSynth::Hiss(Span b, Noise& n, double start, double length, float amp, double decay, double cutoffFrom,
                     double cutoffTo, bool highPass, double attack, bool wrap) {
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
            // This is the share of the gap to the new noise value that the filter closes per
            // sample: at 5000 Hz it is 1 - e^-1.425, about 0.76. The cut-off moves linearly,
            // unlike the pitch in Tone.
            a = static_cast<float>(1.0 - std::exp(-2.0 * k_Pi * cutoff / k_Rate));
        }
        float x = n.Next();
        low += a * (x - low);
        // Outside the window only the noise and the filter go on.
        if (!b.Makes(at)) {
            if (!wrap && at >= b.end()) break;
            continue;
        }
        double env = decayed;
        if (t < attack) env *= t / attack;
        if (length - t < fade) env *= (length - t) / fade;
        b[at] += amp * static_cast<float>(env) * (highPass ? x - low : low);
    }
}

void ClipSynth::Kick(Span b, double at, float amp, bool wrap) {
    Tone(b, at, 0.28, 130, 42, amp, Wave::Sine, 14, 0.002, wrap);
}
void ClipSynth::Snare(Span b, Noise& n, double at, float amp, bool wrap) {
    Hiss(b, n, at, 0.18, amp, 22, 5000, 3000, false, 0.001, wrap);
    Tone(b, at, 0.12, 200, 170, amp * 0.5f, Wave::Sine, 30, 0.001, wrap);
}
// Decay 70 leaves e^-3.5, about 3 percent, at the end of the 0.05 s, so the hit is nearly silent
// before its fade.
void ClipSynth::Hat(Span b, Noise& n, double at, float amp, bool wrap) {
    Hiss(b, n, at, 0.05, amp, 70, 6000, 6000, true, 0.001, wrap);
}

void ClipSynth::Register(const std::string& name, Recipe recipe) { Recipes().Register(name, std::move(recipe)); }

std::vector<std::string> ClipSynth::PresetNames() { return Recipes().Names(); }

const ClipSynth::Recipe* ClipSynth::Find(const std::string& preset) {
    const Recipe* recipe = Recipes().Find(preset);
    // A recipe registered without a fill counts as missing, since Render calls fill unchecked.
    if (!recipe || !recipe->fill) {
        Log::Error("ClipSynth: no preset named '" + preset + "'");
        return nullptr;
    }
    return recipe;
}

std::vector<std::int16_t> ClipSynth::Render(const Recipe& recipe) {
    Buffer b = Seconds(recipe.seconds);
    const size_t frames = b.size();
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of one.
    const unsigned cores = Platform::k_Threads ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    const unsigned parts = recipe.windows && recipe.seconds >= k_WindowedSeconds ? std::min(k_Windows, cores) : 1;
    if (parts <= 1) {
        recipe.fill(b);
        return ToPcm(b, recipe.peak);
    }
    // Neighbouring windows share their bound, so there is no gap or overlap: 10 frames in 4 parts
    // split at 0, 2, 5, 7 and 10.
    auto from = [&](unsigned k) { return frames * k / parts; };
    // Each helper makes its window in a buffer of its own; the first window is made here.
    std::vector<Buffer> windows(parts - 1, Buffer(frames, 0.0f));
    std::vector<std::thread> helpers;
    // k is captured by value because the loop goes on changing it; the other captures are
    // references and hold until the joins below.
    for (unsigned k = 1; k < parts; ++k)
        helpers.emplace_back([&, k] { recipe.fill(Span(windows[k - 1], from(k), from(k + 1))); });
    recipe.fill(Span(b, from(0), from(1)));
    for (std::thread& h : helpers)
        h.join();
    for (unsigned k = 1; k < parts; ++k)
        std::copy(windows[k - 1].begin() + static_cast<std::ptrdiff_t>(from(k)),
                  windows[k - 1].begin() + static_cast<std::ptrdiff_t>(from(k + 1)),
                  b.begin() + static_cast<std::ptrdiff_t>(from(k)));
    // Scaling waits until the windows are joined, because the peak must be found over the whole
    // clip; scaled apart, windows could differ in loudness at their borders.
    return ToPcm(b, recipe.peak);
}

std::shared_ptr<AudioClip> ClipSynth::Create(const std::string& preset) {
    const Recipe* recipe = Find(preset);
    if (!recipe) return nullptr;
    return AudioClip::Create(preset, ClipSynth::k_SampleRate, 1, Render(*recipe));
}

} // namespace engine
