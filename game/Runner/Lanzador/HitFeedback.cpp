/*
 * Turns the outcome of a shot into flash, pop and sound, and keeps a running count of each
 * outcome. The counts rise even when a clip, the audio source or the pop template is unset,
 * because those only gate what is shown or heard.
 */
#include "game/Runner/Lanzador/HitFeedback.h"

#include "game/Runner/Lanzador/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"

void HitFeedback::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _audio);
    BR_FIELD(v, _hitClip);
    BR_FIELD(v, _knockOutClip);
    BR_FIELD(v, _missClip);
    BR_FIELD(v, _koPop);
    BR_FIELD(v, flashColor);
    BR_FIELD_IN(v, flashSeconds, 0.0f, 5.0f);
    BR_FIELD(v, popHeight);
}

void HitFeedback::Hit(engine::GameObject& struck) {
    ++m_Hits;
    HitFlash::On(struck, flashColor, flashSeconds);
    Play(_hitClip);
}

void HitFeedback::KnockedOut(engine::GameObject* copy, engine::Vector3 over) {
    ++m_KnockOuts;
    // Without a broken copy only the flash is skipped; the pop and the sound still follow.
    if (copy) HitFlash::On(*copy, flashColor, flashSeconds);
    if (_koPop) engine::Instantiate(_koPop, over, engine::Quaternion::Identity());
    Play(_knockOutClip);
}

void HitFeedback::Missed(engine::Vector3) {
    ++m_Misses;
    Play(_missClip);
}

engine::Vector3 HitFeedback::PopPoint(const engine::GameObject& runner) const {
    // The first world-space canvas found wins.
    for (engine::Canvas* c : runner.GetComponentsInChildren<engine::Canvas>(true))
        if (c->renderMode == engine::RenderMode::WorldSpace) return c->transform().position();
    const engine::Transform& t = runner.transform();
    // Scaled by the runner's world height: popHeight 2.6 on a runner scaled to 2 puts the pop 5.2
    // units up.
    return t.position() + engine::Vector3(0.0f, popHeight * t.lossyScale().y, 0.0f);
}

void HitFeedback::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (_audio && clip) _audio->PlayOneShot(clip);
}
