#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/DeviceFormat.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// The SDL2_mixer output: opens the device, converts clips to its format once (or takes them
/// converted), and plays them on numbered channels. When the device cannot be opened it stays closed and every call
/// does nothing. The mix is made in floats, so voices that pile up sum past full scale without wrapping
/// or clipping, and a `Limiter` brings the sum back under full scale before it leaves.
class MixerDevice {
  public:
    static constexpr int k_Channels = 32;
    /// Sample frames per mix: a device's, and the silent driver's (which only keeps time).
    static constexpr int k_BufferSamples = 1024;
    static constexpr int k_SilentBufferSamples = 128;

    /// `dummyDriver` picks SDL's silent driver (headless runs, tests) unless SDL_AUDIODRIVER says
    /// otherwise. `limit` false leaves the float mix as it is (tests compare the two).
    explicit MixerDevice(bool dummyDriver, bool limit = true);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool isOpen() const { return m_Open; }
    /// The SDL audio driver in use, empty when closed.
    const std::string& driverName() const { return m_Driver; }
    /// What the device plays; nothing when closed.
    std::optional<DeviceFormat> format() const { return m_Open ? std::optional<DeviceFormat>(m_Format) : std::nullopt; }

    /// Takes the clip's samples already converted to `format()`, so its first play converts nothing.
    void Adopt(const AudioClip& clip, std::vector<std::uint8_t> bytes);
    /// True when the clip plays without a conversion first.
    bool HasChunk(const AudioClip& clip) const;

    bool Play(int channel, const AudioClip& clip, bool loop);
    void Halt(int channel);
    /// 0..1.
    void SetVolume(int channel, float volume);
    /// The channel's volume as the mixer holds it, 0..128; -1 when closed.
    int MixerVolume(int channel) const;
    bool IsPlaying(int channel) const;
    void Pause(int channel);
    void PauseAll();
    void ResumeAll();
    /// Frees converted clips whose asset is gone.
    void Prune();
    /// The limiter on the mix, or null (closed, or `limit` false). Its state belongs to the audio thread.
    const Limiter* limiter() const { return m_Limiter.get(); }

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    struct Converted {
        Ref<const AudioClip> clip;
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };
    /// The clip's converted chunk, or null when it has none yet.
    Mix_Chunk* KeptChunk(const AudioClip& clip) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// Null, with an error line, when the mixer refuses the bytes.
    Mix_Chunk* Keep(const AudioClip& clip, std::vector<std::uint8_t> bytes);
    bool Valid(int channel) const { return m_Open && channel >= 0 && channel < k_Channels; }

    bool m_Open = false;
    std::string m_Driver;
    DeviceFormat m_Format;
    std::vector<Converted> m_Converted;
    std::unique_ptr<Limiter> m_Limiter;
};

} // namespace engine
