/*
 * Translates two stored integers into mute flags on the current audio system; without one, Apply
 * does nothing.
 */
#include "game/Runner/Menu/SoundSwitches.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"

// A missing key reads as on; any stored value other than 1 is off.
bool SoundSwitches::MusicOn() { return engine::PlayerPrefs::GetInt(k_MusicKey, 1) == 1; }

bool SoundSwitches::SoundOn() { return engine::PlayerPrefs::GetInt(k_SoundKey, 1) == 1; }

void SoundSwitches::Apply() {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return;
    audio->SetMusicMuted(!MusicOn());
    audio->SetEffectsMuted(!SoundOn());
}
