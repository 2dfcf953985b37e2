#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace RizevOderer::Runner {

/// The race's music: a looping source (heard under the menu's Music switch like every loop) that
/// fades out once the results table is up, and stops when it is silent.
class RaceMusic : public engine::Component {
  public:
    BR_COMPONENT(RaceMusic)
    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    engine::Ref<engine::AudioSource> music;
    /// Seconds of game time from the results to silence.
    float fadeSeconds = 2.0f;

  private:
    /// The volume the scene gave, read when the fade starts; -1 before.
    float m_StartVolume = -1.0f;
};

} // namespace RizevOderer::Runner
