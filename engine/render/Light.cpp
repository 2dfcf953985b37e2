#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward().Normalized(); }

Light* Light::main() {
    World* w = World::Current();
    if (!w) return nullptr;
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
