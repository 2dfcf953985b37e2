#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

/// Plays clips at its object: one main clip (Play / Stop, optionally looping) and any number of
/// overlapping one-shots. Sounds go through the world's AudioSystem; without one it stays silent
/// and never reports playing.
class AudioSource : public Component {
  public:
    BR_COMPONENT(AudioSource)
    void Fields(FieldVisitor& v) override;

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    /// Takes effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip) { m_Clip = std::move(clip); }
    bool loop() const { return m_Loop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { m_Loop = loop; }
    /// A muted source keeps playing (and counting) without being heard.
    bool mute() const { return m_Mute; }
    void SetMute(bool mute);
    /// 0..1; values outside are clamped.
    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    /// Starts the clip each time the source is enabled.
    bool playOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    /// Starts the clip from its beginning, replacing the main clip if it was playing.
    void Play();
    /// Stops the main clip and every one-shot of this source.
    void Stop();
    /// True while the main clip or a one-shot of this source is playing.
    bool isPlaying() const;
    /// Plays the clip once on top of whatever this source already plays, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    bool m_Mute = false;
    float m_Volume = 1.0f;
    bool m_PlayOnAwake = true;
};

} // namespace engine
