#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/data/FieldVisitor.h"
#include "game/Shared/SoundID.h"

#include <memory>

namespace RizevOderer::Runner {

/// One entry of the audio manager's sound list in scene data: which clip plays for a SoundID.
struct SoundIDClipPair {
    SoundID m_SoundID = SoundID::None;
    std::shared_ptr<engine::AudioClip> m_AudioClip;

    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, m_SoundID);
        BR_FIELD(v, m_AudioClip);
    }
};

} // namespace RizevOderer::Runner
