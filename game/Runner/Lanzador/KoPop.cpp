/*
 * Animates a pop purely from its age: Awake records the starting position, scale and opacities,
 * Update advances the age, and Show recomputes the look from those records, so no error builds up
 * between frames.
 */
#include "game/Runner/Lanzador/KoPop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

#include <algorithm>

void KoPop::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, riseSpeed);
    BR_FIELD_IN(v, lifetime, 0.05f, 10.0f);
    BR_FIELD_IN(v, popSeconds, 0.0f, 10.0f);
    BR_FIELD_IN(v, holdFraction, 0.0f, 1.0f);
}

void KoPop::Awake() {
    m_Start = transform().position();
    m_Scale = transform().localScale();
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true))
        m_Graphics.emplace_back(g, g->color.a);
    // Applies age 0 at once, so the pop need not wait for the first Update to take its starting
    // size.
    Show();
}

float KoPop::AlphaAt(float a) const {
    // With the defaults the hold ends at 0.45 s, and at 0.725 s the result is 1 - 0.275 / 0.55 =
    // 0.5.
    float hold = lifetime * holdFraction;
    if (a <= hold) return 1.0f;
    return std::clamp(1.0f - (a - hold) / (lifetime - hold), 0.0f, 1.0f);
}

float KoPop::ScaleAt(float a) const {
    // With the default 0.15 s the scale is 0.4 at age 0, 1.2 at 0.15 s, 1.1 at 0.225 s and 1 from
    // 0.3 s on. The first test also keeps a popSeconds of 0 away from the divisions.
    if (popSeconds <= 0.0f || a >= 2.0f * popSeconds) return 1.0f;
    // Swells past full size in the first half, settles back in the second.
    if (a < popSeconds) return 0.4f + 0.8f * (a / popSeconds);
    return 1.2f - 0.2f * ((a - popSeconds) / popSeconds);
}

void KoPop::Update() {
    m_Age += engine::Time::deltaTime();
    if (m_Age >= lifetime) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    Show();
}

void KoPop::Show() {
    transform().SetPosition(m_Start + engine::Vector3(0.0f, riseSpeed * m_Age, 0.0f));
    transform().SetLocalScale(m_Scale * ScaleAt(m_Age));
    float alpha = AlphaAt(m_Age);
    for (auto& [g, own] : m_Graphics)
        if (g) g->color.a = own * alpha;
}
