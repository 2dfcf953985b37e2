/*
 * Books each started sound as a voice and makes the mixer device follow those books. Play gives
 * the voice a channel and passes it to StartOnDevice, which starts it or leaves it waiting while
 * its clip is still listed in m_Preparing. BeginFrame then updates the silence state, advances the
 * clock, drops ended voices, makes queued clips and starts the waiting voices, in that order. Each
 * volume sent to the device comes from VolumeOf, and both reasons for silence, listener pause and
 * background, meet in ApplySilence.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(Settings settings) {
    if (settings.openDevice) m_Device = std::make_unique<MixerDevice>(settings.dummyDriver, settings.limit);
}

AudioSystem::~AudioSystem() { m_Worker.Stop(); }

std::shared_ptr<ClipJob> AudioSystem::Prepare(const AudioClip& clip, ClipJob::Make make) {
    auto job = std::make_shared<ClipJob>(std::move(make), clip.frequency(), clip.channels(),
                                         m_Device ? m_Device->format() : std::nullopt);
    if (!m_Worker.Queue(job)) return nullptr;
    // The list refers to the clip without owning it; an entry whose clip has gone is dropped by
    // CollectPrepared.
    m_Preparing.push_back({Ref<const AudioClip>(&clip), job});
    return job;
}

// TakeDeviceBytes yields the bytes only once, so both callers remove the entry straight after
// handing it over.
void AudioSystem::HandOver(Preparing& p) {
    std::string error;
    std::vector<std::uint8_t> bytes = p.job->TakeDeviceBytes(error);
    if (!error.empty()) Log::Error("audio: cannot convert clip '" + p.clip->name() + "': " + error);
    if (m_Device) m_Device->Adopt(*p.clip, std::move(bytes));
}

void AudioSystem::CollectPrepared() {
    std::erase_if(m_Preparing, [this](Preparing& p) {
        if (!p.clip) return true;
        if (!p.job->done()) return false;
        HandOver(p);
        return true;
    });
    // Runs after the finished entries have left m_Preparing, so StartOnDevice no longer finds them
    // and plays those voices. A voice whose job is unfinished just stays waiting until the next
    // frame.
    for (Voice& v : m_Voices)
        if (v.waiting) StartOnDevice(v);
}

// Needs an open device: m_Device is used unchecked, and only voices that got a channel from
// FreeChannel come here.
void AudioSystem::StartOnDevice(Voice& v) {
    auto p = std::find_if(m_Preparing.begin(), m_Preparing.end(),
                          [&](const Preparing& e) { return e.clip.Get() == v.clip.get(); });
    if (p != m_Preparing.end()) {
        if (!p->job->done()) {
            v.waiting = true;
            m_Worker.Hurry(p->job);
            return;
        }
        // The job may have finished since the last CollectPrepared; handing it over now saves the
        // voice a frame of waiting.
        HandOver(*p);
        m_Preparing.erase(p);
    }
    // A clip this system is not making plays at once (made here if it has to be).
    v.waiting = false;
    // ApplySilence acts only when the silence state changes, so a sound started during silence has
    // to be paused on its own channel.
    if (m_Device->Play(v.channel, *v.clip, v.loop) && silent()) m_Device->Pause(v.channel);
}

AudioSystem* AudioSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

float AudioSystem::VolumeOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    if (!s || s->mute()) return 0.0f;
    bool music = v.loop && !v.oneShot;
    if (music ? m_MusicMuted : m_EffectsMuted) return 0.0f;
    float volume = s->volume() * v.volumeScale * m_Volume;
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// Returns -1 without an open device. When it has to take a channel it erases a voice, so indices
// and iterators into m_Voices do not survive the call.
int AudioSystem::FreeChannel() {
    if (!deviceOpen()) return -1;
    for (int ch = 0; ch < MixerDevice::k_Channels; ++ch) {
        bool used = std::any_of(m_Voices.begin(), m_Voices.end(), [ch](const Voice& v) { return v.channel == ch; });
        if (!used) return ch;
    }
    // Every channel is busy: the oldest one-shot gives way, else the oldest voice.
    auto oldest = m_Voices.end();
    for (auto it = m_Voices.begin(); it != m_Voices.end(); ++it) {
        if (it->channel < 0) continue;
        // With a loop of order 3 and one-shots of orders 5 and 7, the loop is picked first, 5
        // beats it as a one-shot, and 7 loses to 5 as the younger.
        bool better = oldest == m_Voices.end() || (it->oneShot && !oldest->oneShot) ||
                      (it->oneShot == oldest->oneShot && it->order < oldest->order);
        if (better) oldest = it;
    }
    int ch = oldest->channel;
    Remove(static_cast<size_t>(oldest - m_Voices.begin()));
    return ch;
}

// Later voices move down one place, which is why the loops that call this run from the back.
void AudioSystem::Remove(size_t index) {
    if (m_Device) m_Device->Halt(m_Voices[index].channel);
    m_Voices.erase(m_Voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, float volumeScale,
                       bool oneShot) {
    if (!clip) return;
    // Counts requests, not voices: an empty clip, or a system without a device, still adds one.
    ++m_Counts[clip->name()];
    // An empty clip (one that failed to load) would otherwise loop silently for ever.
    if (clip->samples() == 0) return;
    // The old main clip goes before FreeChannel runs, so its channel is free again and no other
    // voice has to give way for it.
    if (!oneShot) {
        for (size_t i = m_Voices.size(); i-- > 0;)
            if (!m_Voices[i].oneShot && m_Voices[i].source.Get() == &source) Remove(i);
    }
    Voice v;
    v.source = Ref<AudioSource>(&source);
    v.clip = clip;
    v.loop = loop;
    v.oneShot = oneShot;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    // A 1.5 s clip started at clock 10 ends at 11.5, even if its samples arrive late. Looping
    // voices ignore this value.
    v.endsAt = m_Clock + clip->length();
    v.order = m_NextOrder++;
    v.channel = FreeChannel();
    if (v.channel >= 0) {
        // The mixer may still be sounding a voice our clock already ended on this channel.
        m_Device->Halt(v.channel);
        m_Device->SetVolume(v.channel, VolumeOf(v));
        StartOnDevice(v);
    }
    // Added last, so FreeChannel cannot choose the new voice as the one to give way. Without a
    // channel it is still booked and ends by the clock.
    m_Voices.push_back(std::move(v));
}

void AudioSystem::Stop(const AudioSource& source) {
    for (size_t i = m_Voices.size(); i-- > 0;)
        if (m_Voices[i].source.Get() == &source) Remove(i);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(m_Voices.begin(), m_Voices.end(),
                       [&](const Voice& v) { return v.source.Get() == &source && (v.loop || m_Clock < v.endsAt); });
}

void AudioSystem::Refresh(const AudioSource& source) {
    if (!m_Device) return;
    for (const Voice& v : m_Voices)
        if (v.source.Get() == &source) m_Device->SetVolume(v.channel, VolumeOf(v));
}

void AudioSystem::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Error("AudioListener.volume: " + std::to_string(volume) + " is not a number; volume left at " +
                   std::to_string(m_Volume));
        return;
    }
    // Only the lower end is limited here; a listener volume of 1.5 still lifts a source at 0.5 to
    // 0.75 in VolumeOf.
    m_Volume = std::max(volume, 0.0f);
    RefreshAll();
}

void AudioSystem::SetMusicMuted(bool muted) {
    m_MusicMuted = muted;
    RefreshAll();
}

void AudioSystem::SetEffectsMuted(bool muted) {
    m_EffectsMuted = muted;
    RefreshAll();
}

void AudioSystem::RefreshAll() {
    if (!m_Device) return;
    for (const Voice& v : m_Voices)
        m_Device->SetVolume(v.channel, VolumeOf(v));
}

void AudioSystem::SetPaused(bool paused) {
    m_ListenerPaused = paused;
    ApplySilence();
}

// The device is told only when the combined state flips. If the listener is paused and the
// application goes to the background and returns, silent() stays true throughout and nothing
// resumes.
void AudioSystem::ApplySilence() {
    if (silent() == m_DeviceSilenced) return;
    m_DeviceSilenced = silent();
    if (!m_Device) return;
    if (m_DeviceSilenced)
        m_Device->PauseAll();
    else
        m_Device->ResumeAll();
}

void AudioSystem::ApplicationStateChanged(World& world) {
    m_Backgrounded = world.paused() || !world.hasFocus();
    ApplySilence();
}

void AudioSystem::BeginFrame(World& world) {
    ApplicationStateChanged(world);
    // The silence state was refreshed just above, so a frame that begins in the background adds no
    // audio time.
    if (!silent()) m_Clock += world.unscaledDeltaTime();
    for (size_t i = m_Voices.size(); i-- > 0;) {
        const Voice& v = m_Voices[i];
        // Ended voices go before CollectPrepared, so a voice that ran out while waiting for its
        // samples is never started.
        if (!v.source || (!v.loop && m_Clock >= v.endsAt)) Remove(i);
    }
    // Without a worker thread the clips are made here, a slice of each frame.
    m_Worker.RunQueued(k_ClipSecondsPerFrame);
    CollectPrepared();
    if (m_Device) m_Device->Prune();
}

void AudioSystem::Shutdown(World&) {
    while (!m_Voices.empty())
        Remove(m_Voices.size() - 1);
    // The destructor stops the worker again, so Stop has to tolerate a second call.
    m_Worker.Stop();
    m_Preparing.clear();
}

int AudioSystem::playCount(const std::string& clipName) const {
    // Uses find because indexing the map would add a zero entry for each unknown name asked about.
    auto it = m_Counts.find(clipName);
    return it == m_Counts.end() ? 0 : it->second;
}

int AudioSystem::totalPlayCount() const {
    int n = 0;
    for (const auto& [name, count] : m_Counts)
        n += count;
    return n;
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : m_Voices)
        out.push_back({v.clip->name(), v.loop, v.oneShot, VolumeOf(v), v.channel,
                       m_Device ? m_Device->MixerVolume(v.channel) : -1, v.waiting});
    return out;
}

} // namespace engine
