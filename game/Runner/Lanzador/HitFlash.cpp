/*
 * Overwrites the emission of a target's materials and puts it back when time runs out or the
 * component is destroyed.
 */
#include "game/Runner/Lanzador/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

HitFlash* HitFlash::On(engine::GameObject& target, engine::Color colour, float seconds) {
    HitFlash* flash = target.GetComponent<HitFlash>();
    if (!flash) {
        flash = target.AddComponent<HitFlash>();
        // All glows are read before any is overwritten, so a material shared by two renderers is
        // stored twice with the same original value.
        for (engine::Renderer* r : target.GetComponentsInChildren<engine::Renderer>(true))
            for (const auto& m : r->materials())
                if (m) flash->m_Lit.emplace_back(m, m->emission);
    }
    // A second hit while lit keeps the glow each material had before the first.
    for (auto& [m, before] : flash->m_Lit)
        m->emission = colour;
    // Set, not added, so a second hit restarts the time.
    flash->m_SecondsLeft = seconds;
    return flash;
}

void HitFlash::Update() {
    m_SecondsLeft -= engine::Time::deltaTime();
    if (m_SecondsLeft > 0.0f) return;
    Restore();
    engine::Object::Destroy(this);
}

void HitFlash::OnDestroy() { Restore(); }

void HitFlash::Restore() {
    for (auto& [m, before] : m_Lit)
        m->emission = before;
    // With the list empty, the second Restore, from OnDestroy, changes nothing.
    m_Lit.clear();
}
