#include "engine/audio/MixerDevice.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void MixerDevice::ChunkFree::operator()(Mix_Chunk* c) const {
    if (c) Mix_FreeChunk(c);
}

namespace {
/// SDL_mixer's hook after every channel is mixed, on the audio thread.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    auto* l = static_cast<Limiter*>(limiter);
    const int channels = 2;
    l->Process(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * channels));
}
} // namespace

MixerDevice::MixerDevice(bool dummyDriver, bool limit) {
    if (dummyDriver) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio driver (") + SDL_GetError() + "); running silently");
        return;
    }
    // The silent driver's thread sleeps a whole buffer between mixes, and closing waits for it: a short
    // buffer keeps headless runs and tests from waiting tens of milliseconds at exit.
    const char* current = SDL_GetCurrentAudioDriver();
    const bool silent = current && std::strcmp(current, "dummy") == 0;
    // Floats: SDL adds float voices without clamping, so a pile-up reaches the limiter whole (a 16-bit
    // mix would already be clipped). SDL converts to whatever the hardware takes after the limiter.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, silent ? k_SilentBufferSamples : k_BufferSamples) != 0) {
        Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); running silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&m_Format.frequency, &m_Format.format, &m_Format.channels);
    Mix_AllocateChannels(k_Channels);
    // The format and channel count are asked for, not negotiated (SDL converts), so the hook reads
    // stereo floats; anything else would be a mixer that ignored the request.
    if (limit && m_Format.format == AUDIO_F32SYS && m_Format.channels == 2) {
        m_Limiter = std::make_unique<Limiter>(m_Format.frequency, m_Format.channels);
        Mix_SetPostMix(LimitMix, m_Limiter.get());
    } else if (limit) {
        Log::Warning("audio: the mixer did not give stereo floats; the mix is not limited");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "";
    m_Open = true;
}

MixerDevice::~MixerDevice() {
    if (!m_Open) return;
    // Unhooked first (under the audio lock) so the audio thread never reaches a freed limiter.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    m_Converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::KeptChunk(const AudioClip& clip) const {
    for (const Converted& c : m_Converted)
        if (c.clip.Get() == &clip) return c.chunk.get();
    return nullptr;
}

Mix_Chunk* MixerDevice::ChunkFor(const AudioClip& clip) {
    if (Mix_Chunk* kept = KeptChunk(clip)) return kept;
    std::string error;
    std::vector<std::uint8_t> bytes = m_Format.Convert(clip.data(), clip.frequency(), clip.channels(), error);
    if (bytes.empty()) {
        Log::Error("audio: cannot convert clip '" + clip.name() + "': " + error);
        return nullptr;
    }
    return Keep(clip, std::move(bytes));
}

Mix_Chunk* MixerDevice::Keep(const AudioClip& clip, std::vector<std::uint8_t> bytes) {
    Converted c;
    c.clip = Ref<const AudioClip>(&clip);
    c.bytes = std::move(bytes);
    // The mixer plays straight from our buffer; it stays alive as long as the chunk.
    c.chunk.reset(Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size())));
    if (!c.chunk) {
        Log::Error("audio: cannot load clip '" + clip.name() + "': " + Mix_GetError());
        return nullptr;
    }
    // Moving a vector hands over its heap buffer, so the chunk's pointer to the bytes stays good
    // here and when m_Converted grows.
    m_Converted.push_back(std::move(c));
    return m_Converted.back().chunk.get();
}

void MixerDevice::Adopt(const AudioClip& clip, std::vector<std::uint8_t> bytes) {
    // Keep does not look for duplicates, so a clip that already has a chunk is turned away here.
    if (!m_Open || bytes.empty() || HasChunk(clip)) return;
    Keep(clip, std::move(bytes));
}

bool MixerDevice::HasChunk(const AudioClip& clip) const { return KeptChunk(clip) != nullptr; }

bool MixerDevice::Play(int channel, const AudioClip& clip, bool loop) {
    if (!Valid(channel) || clip.samples() == 0) return false;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    // A loop count of -1 repeats without end and 0 plays once; the mixer returns -1 on failure,
    // which never equals a valid channel.
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void MixerDevice::Halt(int channel) {
    if (Valid(channel)) Mix_HaltChannel(channel);
}

void MixerDevice::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    // NaN and both infinities become silence, since clamp would let NaN through; 0.5 gives 0.5 *
    // 128 = 64 on the mixer's scale.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

int MixerDevice::MixerVolume(int channel) const { return Valid(channel) ? Mix_Volume(channel, -1) : -1; }

bool MixerDevice::IsPlaying(int channel) const { return Valid(channel) && Mix_Playing(channel) != 0; }

void MixerDevice::Pause(int channel) {
    if (Valid(channel)) Mix_Pause(channel);
}

void MixerDevice::PauseAll() {
    if (m_Open) Mix_Pause(-1);
}

void MixerDevice::ResumeAll() {
    if (m_Open) Mix_Resume(-1);
}

void MixerDevice::Prune() {
    // Freeing a chunk halts any channel still playing it, so this is safe at any time.
    std::erase_if(m_Converted, [](const Converted& c) { return !c.clip; });
}

} // namespace engine
