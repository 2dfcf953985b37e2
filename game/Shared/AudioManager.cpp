#include "game/Shared/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Runner/SaveManager.h"

#include <cmath>

namespace RizevOderer::Runner {

namespace {
// Stand-in settings while no save manager is registered.
constexpr bool k_FallbackMusic = false;
constexpr bool k_FallbackSfx = true;
constexpr float k_FallbackVolume = 0.2f;
// Game time is summed frame by frame; three 1/30 s frames must count as the 0.1 s they are.
constexpr float k_TimeTolerance = 1e-6f;
} // namespace

void AudioManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_MusicSource);
    BR_FIELD(v, m_EffectSource);
    BR_FIELD(v, m_MinSoundInterval);
    BR_FIELD(v, m_Sounds);
}

void AudioManager::OnEnable() {
    // A second instance is on its way out and must not touch the shared listener or the store.
    if (!IsRegisteredInstance()) return;
    if (SaveManager* save = SaveManager::Instance()) {
        // The campaign's services: its settings alone decide what is heard while it runs, whatever the
        // race menu's switches left in the world.
        m_GovernsWorld = true;
        Core::AudioSettings stored = save->LoadAudioSettings();
        ApplyMusic(stored.EnableMusic);
        ApplySfx(stored.EnableSfx);
        ApplyVolume(stored.MasterVolume);
        m_PlayersMembers = k_All;
    } else {
        ApplyMusic(k_FallbackMusic);
        ApplySfx(k_FallbackSfx);
        ApplyVolume(k_FallbackVolume);
        m_PlayersMembers = 0;
    }
}

void AudioManager::Start() { FillClips(); }

void AudioManager::OnDisable() {
    if (IsRegisteredInstance()) SaveIfStoreThere();
}

void AudioManager::OnApplicationFocus(bool hasFocus) {
    // A phone's system may end a game in the background without another word.
    if (!hasFocus) SaveIfStoreThere();
}

void AudioManager::OnApplicationPause(bool paused) {
    if (paused) SaveIfStoreThere();
}

void AudioManager::SaveIfStoreThere() {
    if (SaveManager* save = SaveManager::Instance()) SaveSettings(*save);
}

void AudioManager::SaveSettings(SaveManager& saveManager) {
    // Nothing here belongs to the player yet, so the store is neither read nor written.
    if (m_PlayersMembers == 0) return;
    Core::AudioSettings out = m_AudioSettings;
    if (m_PlayersMembers != k_All) {
        // Members still on the stand-in keep what is stored.
        Core::AudioSettings stored = saveManager.LoadAudioSettings();
        // If only the volume was changed, the mask is 4: both switches are taken from the store
        // and the volume from this object.
        if (!(m_PlayersMembers & k_Music)) out.EnableMusic = stored.EnableMusic;
        if (!(m_PlayersMembers & k_Sfx)) out.EnableSfx = stored.EnableSfx;
        if (!(m_PlayersMembers & k_Volume)) out.MasterVolume = stored.MasterVolume;
    }
    saveManager.SaveAudioSettings(out);
}

void AudioManager::SetEnableMusic(bool enableMusic) {
    ApplyMusic(enableMusic);
    m_PlayersMembers |= k_Music;
}

void AudioManager::SetEnableSfx(bool enableSfx) {
    ApplySfx(enableSfx);
    m_PlayersMembers |= k_Sfx;
}

void AudioManager::SetMasterVolume(float masterVolume) {
    // Checked before anything is applied or marked, so a refused value leaves the record, the
    // listener and the mask as they were.
    if (!std::isfinite(masterVolume)) {
        engine::Log::Error("AudioManager on '" + gameObject().name() + "': refused the master volume " +
                           std::to_string(masterVolume) + "; it stays " + std::to_string(MasterVolume()));
        return;
    }
    ApplyVolume(masterVolume);
    m_PlayersMembers |= k_Volume;
}

void AudioManager::ApplyMusic(bool enableMusic) {
    m_AudioSettings.EnableMusic = enableMusic;
    if (m_MusicSource) m_MusicSource->SetMute(!enableMusic);
    if (engine::AudioSystem* audio = m_GovernsWorld ? engine::AudioSystem::Current() : nullptr)
        audio->SetMusicMuted(!enableMusic);
}

void AudioManager::ApplySfx(bool enableSfx) {
    m_AudioSettings.EnableSfx = enableSfx;
    if (m_EffectSource) m_EffectSource->SetMute(!enableSfx);
    // Every effect of the campaign, the race's blasts and shots in a level too, not only the clicks.
    if (engine::AudioSystem* audio = m_GovernsWorld ? engine::AudioSystem::Current() : nullptr)
        audio->SetEffectsMuted(!enableSfx);
}

void AudioManager::ApplyVolume(float masterVolume) {
    m_AudioSettings.MasterVolume = masterVolume;
    engine::AudioListener::SetVolume(masterVolume);
}

void AudioManager::PlayMusic(SoundID soundID, bool looping) {
    // Looked up before the source is checked, so a missing clip is reported even when there is no
    // music source.
    std::shared_ptr<engine::AudioClip> clip = Clip(soundID);
    // Made on demand, the manager has no source and stays silent.
    if (!clip || !m_MusicSource) return;
    // To change tracks, call StopMusic first.
    if (m_MusicSource->isPlaying()) return;
    m_MusicSource->SetClip(clip);
    m_MusicSource->SetLoop(looping);
    m_MusicSource->Play();
}

void AudioManager::StopMusic() {
    if (m_MusicSource) m_MusicSource->Stop();
}

void AudioManager::PlayEffect(SoundID soundID) {
    // None is a silent request for no sound; past this point it would be looked up and could be
    // reported as missing.
    if (soundID == SoundID::None) return;
    std::shared_ptr<engine::AudioClip> clip = Clip(soundID);
    if (!clip) return;
    float now = engine::Time::time();
    // One interval covers all sounds: at 0.1, an effect started at 2.00 s blocks any other at 2.05
    // s. A dropped effect leaves the recorded time alone, so repeated requests do not prolong the
    // wait.
    if (now - m_LastSoundPlayTime + k_TimeTolerance < m_MinSoundInterval) return;
    if (m_EffectSource) m_EffectSource->PlayOneShot(clip);
    m_LastSoundPlayTime = now;
}

void AudioManager::FillClips() {
    if (m_ClipsFilled) return;
    // Set before the loop and not cleared here, so entries added to m_Sounds later are not picked
    // up.
    m_ClipsFilled = true;
    // Limits the repeat error to one line per sound: three entries with clips for the same sound
    // log only at the second.
    std::set<SoundID> listedTwice;
    for (size_t i = 0; i < m_Sounds.size(); ++i) {
        const SoundIDClipPair& pair = m_Sounds[i];
        std::string where = "AudioManager on '" + gameObject().name() + "': m_Sounds[" + std::to_string(i) + "] (" +
                            SoundIDName(pair.m_SoundID) + ")";
        if (!pair.m_AudioClip) {
            engine::Log::Error(where + " has no clip; that sound is dropped");
            // Marked as reported so that Clip does not log the same sound again when it is played.
            m_Reported.insert(pair.m_SoundID);
        } else if (!m_Clips.emplace(pair.m_SoundID, pair.m_AudioClip).second &&
                   listedTwice.insert(pair.m_SoundID).second) {
            engine::Log::Error(where + " lists the sound again; the first clip is kept");
        }
    }
}

std::shared_ptr<engine::AudioClip> AudioManager::Clip(SoundID soundID) {
    FillClips();
    auto it = m_Clips.find(soundID);
    if (it != m_Clips.end()) return it->second;
    // The insert succeeds only the first time, which keeps a sound requested over and over from
    // flooding the log.
    if (m_Reported.insert(soundID).second)
        engine::Log::Error("AudioManager on '" + gameObject().name() + "': no clip for the sound " +
                           SoundIDName(soundID) + "; it is dropped");
    return nullptr;
}

} // namespace RizevOderer::Runner
