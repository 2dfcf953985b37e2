/*
 * Eases one amount between 0 and 1 towards the state set by Toggle, and turns it into the object's
 * scale and its renderers' opacity.
 */
#include "game/Content/ShieldEffect.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

void ShieldEffect::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, duration);
    BR_FIELD(v, openScale);
}

void ShieldEffect::Awake() { Apply(); }

void ShieldEffect::Toggle() { m_Open = !m_Open; }

void ShieldEffect::Update() {
    float target = m_Open ? 1.0f : 0.0f;
    if (m_Amount == target) return;
    // A duration of zero or less finishes in one frame. Toggling halfway reverses from the current
    // amount.
    float step = duration > 0.0f ? engine::Time::deltaTime() / duration : 1.0f;
    m_Amount = engine::Mathf::MoveTowards(m_Amount, target, step);
    Apply();
}

void ShieldEffect::Apply() {
    // A soft overshoot while opening makes the bubble pop rather than grow.
    float t = m_Amount;
    // Halfway the swell is 1.15; at 1 the sine is back to zero, so the bubble settles at
    // openScale.
    float swell = m_Open ? 1.0f + 0.15f * std::sin(t * engine::Mathf::PI) : 1.0f;
    float s = openScale * t * swell;
    transform().SetLocalScale({s, s, s});
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (auto m = r->material()) m->color.a = 0.35f * t;
}
