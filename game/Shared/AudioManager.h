#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/Core/Data/AudioSettings.h"
#include "game/Core/Singleton/AbstractSingleton.h"
#include "game/Runner/ISavedSettings.h"
#include "game/Shared/SoundID.h"
#include "game/Shared/SoundIDClipPair.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace RizevOderer::Runner {

/// Menu music and sound effects with the player's music and effect switches and master volume. The settings
/// come from the save manager when it is enabled and go back to it when it is disabled, when the application
/// is paused or loses focus, and before the save manager itself goes. Without a save manager it plays with
/// music off at volume 0.2 and never stores that stand-in. With a save manager (the campaign) its music and
/// effect switches govern everything the world plays, so each switch is heard doing what it shows.
class AudioManager : public Core::AbstractSingleton<AudioManager>, public ISavedSettings {
  public:
    BR_COMPONENT(AudioManager)
    void Fields(engine::FieldVisitor& v) override;

    bool EnableMusic() const { return m_AudioSettings.EnableMusic; }
    /// Mutes the music source when false; a player's change, stored with the settings.
    void SetEnableMusic(bool enableMusic);
    bool EnableSfx() const { return m_AudioSettings.EnableSfx; }
    void SetEnableSfx(bool enableSfx);
    /// The global listener volume: 0 silent, 1 full (not clamped).
    float MasterVolume() const { return m_AudioSettings.MasterVolume; }
    /// A NaN or infinite volume is refused with an error line.
    void SetMasterVolume(float masterVolume);

    /// Plays the sound's clip as music, unless the music source already plays: a running track is never
    /// replaced or restarted.
    void PlayMusic(SoundID soundID, bool looping);
    void StopMusic();
    /// Plays the sound's clip once over earlier effects. Dropped (not queued) when less than
    /// m_MinSoundInterval seconds of game time have passed since the last effect started.
    void PlayEffect(SoundID soundID);
    /// Bindable forms for scene data: a button plays an effect or the looping music by number.
    void PlayEffectNumber(int soundID) { PlayEffect(static_cast<SoundID>(soundID)); }
    void PlayMusicLooping(int soundID) { PlayMusic(static_cast<SoundID>(soundID), true); }

    void SaveSettings(SaveManager& saveManager) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    engine::Ref<engine::AudioSource> m_MusicSource;
    engine::Ref<engine::AudioSource> m_EffectSource;
    /// Seconds of game time between two effects.
    float m_MinSoundInterval = 0.1f;
    std::vector<SoundIDClipPair> m_Sounds;

  private:
    /// The settings members, as bits of m_PlayersMembers.
    enum Member : unsigned { k_Music = 1, k_Sfx = 2, k_Volume = 4, k_All = 7 };

    void ApplyMusic(bool enableMusic);
    void ApplySfx(bool enableSfx);
    void ApplyVolume(float masterVolume);
    /// Fills m_Clips from m_Sounds once (at the first update, or at the first play if that comes sooner).
    void FillClips();
    /// The clip for a sound; null (with one error line per sound) when there is none.
    std::shared_ptr<engine::AudioClip> Clip(SoundID soundID);
    void SaveIfStoreThere();

    float m_LastSoundPlayTime = 0.0f;
    std::map<SoundID, std::shared_ptr<engine::AudioClip>> m_Clips;
    bool m_ClipsFilled = false;
    std::set<SoundID> m_Reported;
    Core::AudioSettings m_AudioSettings;
    /// Which members are the player's (loaded from the store or changed by the player); only those are
    /// ever stored, so the stand-in used without a save manager never overwrites stored settings.
    unsigned m_PlayersMembers = 0;
    /// Set once a save manager's settings are applied: from then on the switches also mute the world's
    /// music and effects. A stand-in made on demand (no save manager) leaves the world as it is.
    bool m_GovernsWorld = false;
};

} // namespace RizevOderer::Runner
