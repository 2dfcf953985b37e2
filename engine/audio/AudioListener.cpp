/*
 * Forwards volume and pause to the current world's AudioSystem, looked up anew on each call, so
 * nothing is stored here and a change of world needs no update.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
    AudioSystem* s = AudioSystem::Current();
    return s ? s->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetVolume(volume);
}

bool AudioListener::pause() {
    AudioSystem* s = AudioSystem::Current();
    return s && s->paused();
}

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetPaused(paused);
}

} // namespace engine
