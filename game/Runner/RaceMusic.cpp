/*
 * Lowers the music a little each frame while the results show, then stops it, which also ends the
 * fade.
 */
#include "game/Runner/RaceMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Runner/GameManager.h"

#include <algorithm>

namespace RizevOderer::Runner {

void RaceMusic::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, music);
    BR_FIELD(v, fadeSeconds);
}

void RaceMusic::Update() {
    engine::AudioSource* source = music.Get();
    GameManager* gm = GameManager::Instance();
    if (!source || !gm || !gm->ResultsShown() || !source->isPlaying()) return;
    if (m_StartVolume < 0.0f) m_StartVolume = source->volume();
    // A start volume of 0.8 over 2 s falls by 0.04 in a 0.1 s frame; with no fade time it drops to
    // 0 at once.
    float step = fadeSeconds > 0.0f ? m_StartVolume * engine::Time::deltaTime() / fadeSeconds : m_StartVolume;
    float v = std::max(0.0f, source->volume() - step);
    source->SetVolume(v);
    if (v <= 0.0f) source->Stop();
}

} // namespace RizevOderer::Runner
