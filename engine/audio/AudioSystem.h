#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipJob.h"
#include "engine/audio/ClipWorker.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

/// Plays the audio sources' clips through the mixer and keeps the books on them: which voice plays
/// what, until when, and how often each clip was started. Whether a voice still plays is decided
/// by the audio clock (unscaled frame time, standing still while audio is paused), not by the
/// device, so that headless runs with a fixed frame time stay reproducible; the device follows.
/// Clips loaded from presets are made by a worker thread and converted for the device there; a voice
/// whose clip is not made yet is booked as usual (count, channel, end) and the device starts it, from
/// its beginning, at the first frame its samples are there, unless the voice has ended by then.
class AudioSystem : public EngineSystem {
  public:
    struct Settings {
        /// False keeps the system silent without touching SDL (bookkeeping only).
        bool openDevice = true;
        /// Use SDL's silent driver (headless runs and tests).
        bool dummyDriver = true;
        /// Limit the mix below full scale (MixerDevice); false only to compare with the plain mix.
        bool limit = true;
    };
    /// What one playing voice looks like, for tests and diagnostics.
    struct VoiceInfo {
        std::string clip;
        bool loop = false;
        bool oneShot = false;
        /// 0..1 after source volume, mute and listener volume.
        float volume = 0.0f;
        /// Mixer channel, -1 without a device.
        int channel = -1;
        /// The channel's volume as the mixer holds it (0..128), -1 without a device.
        int mixerVolume = -1;
        /// The device waits for the clip's samples before it starts the voice.
        bool waiting = false;
    };

    explicit AudioSystem(Settings settings);
    AudioSystem() : AudioSystem(Settings{}) {}
    ~AudioSystem() override;

    /// The current world's audio system, or null.
    static AudioSystem* Current();

    // Used by AudioClip.
    /// Queues the making of a clip's samples (and their conversion for the device) on the worker;
    /// null when the worker has stopped (the caller makes them itself).
    std::shared_ptr<ClipJob> Prepare(const AudioClip& clip, ClipJob::Make make);
    /// Clips whose samples are still to be made or handed to the device.
    size_t preparing() const { return m_Preparing.size(); }

    // Used by AudioSource.
    /// Starts a voice for the source; a non-one-shot voice replaces the source's previous one.
    void Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, float volumeScale, bool oneShot);
    /// Stops every voice of the source, one-shots included.
    void Stop(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    /// Applies a changed volume or mute to the source's voices.
    void Refresh(const AudioSource& source);

    // The listener.
    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool paused() const { return m_ListenerPaused; }
    void SetPaused(bool paused);
    /// Silenced because the application is in the background.
    bool backgrounded() const { return m_Backgrounded; }
    /// Music is a source's looping main clip; effects are everything else (one-shots, clips that end).
    /// A muted group keeps playing silently, like a muted source.
    bool musicMuted() const { return m_MusicMuted; }
    void SetMusicMuted(bool muted);
    bool effectsMuted() const { return m_EffectsMuted; }
    void SetEffectsMuted(bool muted);

    // Counts of started clips by clip name, for tests and summaries.
    int playCount(const std::string& clipName) const;
    int totalPlayCount() const;
    const std::map<std::string, int>& playCounts() const { return m_Counts; }
    void ResetCounts() { m_Counts.clear(); }

    std::vector<VoiceInfo> voices() const;
    bool deviceOpen() const { return m_Device && m_Device->isOpen(); }
    std::string driverName() const { return m_Device ? m_Device->driverName() : std::string(); }
    /// Seconds of audio time so far.
    double clock() const { return m_Clock; }

    void BeginFrame(World& world) override;
    void ApplicationStateChanged(World& world) override;
    void Shutdown(World&) override;

  private:
    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool oneShot = false;
        float volumeScale = 1.0f;
        double endsAt = 0.0;
        int channel = -1;
        long long order = 0;
        /// Booked on a channel, not started on the device until the clip's samples are made.
        bool waiting = false;
    };
    struct Preparing {
        Ref<const AudioClip> clip;
        std::shared_ptr<ClipJob> job;
    };
    float VolumeOf(const Voice& v) const;
    void RefreshAll();
    int FreeChannel();
    void Remove(size_t index);
    void ApplySilence();
    /// Starts the voice's channel on the device, or leaves it waiting for its samples.
    void StartOnDevice(Voice& v);
    /// Hands made clips' device copies to the device and starts the voices that waited for them.
    void CollectPrepared();
    /// Gives a made clip's device copy to the device (and its conversion error to the log).
    void HandOver(Preparing& p);
    bool silent() const { return m_ListenerPaused || m_Backgrounded; }

    /// Seconds of each frame spent making clips where there is no worker thread.
    static constexpr double k_ClipSecondsPerFrame = 0.004;
    std::unique_ptr<MixerDevice> m_Device;
    // After the device: stopped before it closes.
    ClipWorker m_Worker;
    std::vector<Preparing> m_Preparing;
    std::vector<Voice> m_Voices;
    std::map<std::string, int> m_Counts;
    double m_Clock = 0.0;
    float m_Volume = 1.0f;
    bool m_ListenerPaused = false;
    bool m_Backgrounded = false;
    bool m_DeviceSilenced = false;
    bool m_MusicMuted = false;
    bool m_EffectsMuted = false;
    long long m_NextOrder = 1;
};

} // namespace engine
