/*
 * Holds a source's settings and passes its requests to the current AudioSystem, which owns the
 * playing voices. Mute and volume changes are pushed to voices already sounding; clip and loop are
 * read when Play is called. Enabling may start the clip, while disabling or destroying stops
 * everything the source plays.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
    BR_PROPERTY(v, m_Clip);
    BR_PROPERTY(v, m_Loop);
    BR_PROPERTY(v, m_Mute);
    BR_PROPERTY(v, m_Volume);
    BR_PROPERTY(v, m_PlayOnAwake);
    // Puts the field's value through the setter's limits: 1.5 becomes 1, and a value that is not
    // finite becomes 0.
    SetVolume(m_Volume);
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    if (AudioSystem* s = AudioSystem::Current()) s->Refresh(*this);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (AudioSystem* s = AudioSystem::Current()) s->Refresh(*this);
}

void AudioSource::Play() {
    if (!m_Clip) return;
    if (AudioSystem* s = AudioSystem::Current()) s->Play(*this, m_Clip, m_Loop, 1.0f, false);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::Current()) s->Stop(*this);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = AudioSystem::Current();
    return s && s->IsPlaying(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    // A missing clip is logged here, whereas Play quietly ignores one.
    if (!clip) {
        Log::Error("AudioSource on '" + gameObject().name() + "': PlayOneShot was called without a clip");
        return;
    }
    if (AudioSystem* s = AudioSystem::Current()) s->Play(*this, clip, false, volumeScale, true);
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace engine
