/*
 * Registers a light with the current world's render system while it is enabled, and finds the one
 * that acts as the sun. With no world or no render system, registration does nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward().Normalized(); }

void Light::OnEnable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Track(*this);
}

void Light::OnDisable() {
    if (World* w = World::Current())
        if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Untrack(*this);
}

Light* Light::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    // This answer is returned even when null; the scan below runs only in a world that has no
    // render system.
    if (RenderSystem* rs = w->GetSystem<RenderSystem>()) return rs->FirstLight(*w);
    for (Light* l : w->FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::Fields(FieldVisitor& v) {
    BR_FIELD(v, color);
    BR_FIELD(v, intensity);
    BR_FIELD(v, shadows);
    BR_FIELD(v, shadowStrength);
    BR_FIELD(v, ambientSkyColor);
    BR_FIELD(v, ambientGroundColor);
}

} // namespace engine
