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
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("shadows", shadows);
    v.Field("shadowStrength", shadowStrength);
    v.Field("ambientSkyColor", ambientSkyColor);
    v.Field("ambientGroundColor", ambientGroundColor);
}

} // namespace engine
