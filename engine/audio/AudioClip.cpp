/*
 * Makes sound clips from raw samples, from WAV files or from synthesiser presets, and hands out
 * their samples. A clip loaded as an asset has its fields read first, then OnLoaded picks the
 * source: a WAV file is read and converted on the spot, while a preset goes to the audio system's
 * worker if there is one. In that case the clip holds a job until data() is first called, which
 * moves the samples in and drops the job. Failures are logged and leave a null result or an empty
 * clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipJob.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldVisitor.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>

namespace engine {

// Checks nothing but a channel count of zero or less, which gives 0 frames instead of a bad
// division; Create does the real checks. The frames are counted before the samples are moved away,
// which relies on m_Frames being declared ahead of m_Samples. 44100 samples in stereo make 22050
// frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : m_Frequency(frequency), m_Channels(channels),
      m_Frames(channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0), m_Samples(std::move(samples)) {
    SetName(std::move(name));
}

const std::vector<std::int16_t>& AudioClip::data() const {
    // The job gives up its samples once. Dropping it afterwards makes later calls return m_Samples
    // directly and ready() answer true.
    if (m_Job) {
        m_Samples = m_Job->TakeSamples();
        m_Job.reset();
    }
    return m_Samples;
}

bool AudioClip::ready() const { return !m_Job || m_Job->done(); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples) {
    std::string why;
    // The channel count must be tested first, because the last test divides by it. An empty sample
    // list passes and gives a clip of 0 frames.
    if (channels != 1 && channels != 2)
        why = "has " + std::to_string(channels) + " channels (1 or 2 allowed)";
    else if (frequency < 1000 || frequency > 192000)
        why = "has a sample rate of " + std::to_string(frequency) + " Hz (1000 to 192000 allowed)";
    else if (samples.size() % static_cast<size_t>(channels) != 0)
        why = "has a sample count that is not a multiple of its channel count";
    if (!why.empty()) {
        Log::Error("AudioClip '" + name + "' " + why);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("AudioClip: cannot read WAV file '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    // Mono stays mono and anything wider is mixed to stereo, so a six-channel file ends with 2.
    // The sample rate is the same on both sides of the conversion, so Create still has to check
    // it.
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    std::vector<std::int16_t> samples;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          spec.freq) < 0) {
        Log::Error("AudioClip: cannot convert WAV file '" + path + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the loaded length while it works, so
    // the buffer is made that large beforehand.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("AudioClip: cannot convert WAV file '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is filled in by the conversion; when none was needed, the loaded length is the size.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    // Drops an incomplete last frame, which Create would refuse: 5 samples in stereo become 2
    // frames, or 4 samples.
    size_t frames = samples.size() / static_cast<size_t>(channels);
    samples.resize(frames * static_cast<size_t>(channels));
    std::string name = path;
    // The clip is named after the file without folder or extension: "audio/coin.wav" gives "coin".
    // A dot in first place is kept, so the name does not become empty.
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return Create(name, spec.freq, channels, std::move(samples));
}

void AudioClip::Fields(FieldVisitor& v) {
    BR_PROPERTY(v, m_Preset);
    BR_PROPERTY(v, m_Wav);
}

void AudioClip::OnLoaded() {
    AssetRegistry* registry = AssetRegistry::Current();
    // Messages name the asset by its registry path, or by its own name when there is no registry
    // or no path.
    std::string where = registry ? registry->PathOf(*this) : std::string();
    if (where.empty()) where = name();
    if (!m_Preset.empty() && !m_Wav.empty()) {
        Log::Error("AudioClip '" + where + "': give either 'preset' or 'wav', not both");
        return;
    }
    if (!m_Preset.empty()) {
        Synthesise();
        return;
    }
    if (m_Wav.empty()) {
        Log::Error("AudioClip '" + where + "': needs a 'preset' or a 'wav'");
        return;
    }
    std::string key, error;
    if (!AssetRegistry::NormalizePath(m_Wav, key, error)) {
        Log::Error("AudioClip '" + where + "': wav '" + m_Wav + "': " + error);
        return;
    }
    std::string root = registry ? registry->contentRoot() : AssetRegistry::DefaultContentRoot();
    std::shared_ptr<AudioClip> made = LoadWav((std::filesystem::path(root) / key).string());
    // A clip that could not be made stays empty and silent; the reason is already on the log.
    if (!made) return;
    // Takes over the format and samples of the temporary clip but not its name, so this asset
    // keeps its own.
    m_Frequency = made->m_Frequency;
    m_Channels = made->m_Channels;
    m_Frames = made->m_Frames;
    m_Samples = std::move(made->m_Samples);
}

void AudioClip::Synthesise() {
    // A clip that could not be made stays empty and silent; the reason is already on the log.
    const ClipSynth::Recipe* found = ClipSynth::Find(m_Preset);
    if (!found) return;
    const ClipSynth::Recipe& recipe = *found;
    // Format and length must be set before Prepare, which reads the frequency and channels from
    // this clip to set up the job.
    m_Frequency = ClipSynth::k_SampleRate;
    m_Channels = 1;
    m_Frames = ClipSynth::Frames(recipe.seconds);
    // The job carries its own copy of the recipe: the book may change while it runs.
    AudioSystem* audio = AudioSystem::Current();
    m_Job = audio ? audio->Prepare(*this, [recipe] { return ClipSynth::Render(recipe); }) : nullptr;
    // Without an audio system, or when it does not take the job, the samples are rendered here
    // before loading goes on.
    if (!m_Job) m_Samples = ClipSynth::Render(recipe);
}

} // namespace engine
