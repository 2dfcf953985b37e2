/*
 * Runs a pick-up through its cycle of collected and shown again. Awake gathers the renderers,
 * OnTriggerEnter hides them, and ResetSpawnable brings them back, with m_Collected holding the
 * state between the two.
 */
#include "game/Runner/Collectable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/Runner/ItemPickedEvent.h"

namespace RizevOderer::Runner {

void Collectable::Fields(engine::FieldVisitor& v) {
    Spawnable::Fields(v);
    BR_FIELD(v, m_Event);
    BR_FIELD(v, m_Count);
}

void Collectable::Awake() {
    Spawnable::Awake();
    // Emptied first, so that a repeated Awake does not list a renderer twice.
    m_Renderers.clear();
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>())
        m_Renderers.emplace_back(r);
}

void Collectable::OnTriggerEnter(engine::Collider& other) {
    // The trigger stays active after the pick-up, so m_Collected is what stops a second entry from
    // counting again.
    if (!other.gameObject().CompareTag(k_PlayerTag) || m_Collected) return;
    if (m_Event) {
        // The event is a shared object, so the count has to be written just before Raise for
        // listeners to read this pick-up's value.
        m_Event->Count = m_Count;
        m_Event->Raise();
    }
    for (const auto& r : m_Renderers)
        if (r) r->SetEnabled(false);
    m_Collected = true;
    PlaySound();
}

void Collectable::PlaySound() {
    // The pick-up's sound is the clip of the audio source its template carries.
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source && source->clip()) source->PlayOneShot(source->clip());
}

void Collectable::ResetSpawnable() {
    m_Collected = false;
    for (const auto& r : m_Renderers)
        if (r) r->SetEnabled(true);
}

} // namespace RizevOderer::Runner
