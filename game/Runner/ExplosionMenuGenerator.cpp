#include "Runner/ExplosionMenuGenerator.h"

#include "Runner/Lanzador/Barrel.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

void ExplosionMenuGenerator::Fields(engine::FieldVisitor& v) {
    v.Field("minZ", minZ);
    v.Field("maxZ", maxZ);
    v.Field("minX", minX);
    v.Field("maxX", maxX);
    v.Field("explosionInterval", explosionInterval);
    v.Field("Explosive", Explosive);
}

void ExplosionMenuGenerator::Start() {
    if (!Explosive) engine::Log::Error("ExplosionMenuGenerator on '" + gameObject().name() + "': Explosive is not set");
    StartCoroutine(Explosions(), "ExplosionMenuGenerator.Explosions");
}

engine::Routine ExplosionMenuGenerator::Explosions() {
    for (;;) {
        co_await engine::WaitForSeconds{explosionInterval};
        float x = engine::Random::Range(minX, maxX);
        float z = engine::Random::Range(minZ, maxZ);
        if (!Explosive) continue;
        engine::GameObject* barrel = engine::Instantiate(Explosive, {x, 0.0f, z}, transform().rotation());
        if (!barrel) continue;
        if (auto* b = barrel->GetComponentInChildren<Barrel>()) {
            b->explode();
        } else {
            // Without a barrel nothing would ever remove it.
            engine::Log::Error("ExplosionMenuGenerator on '" + gameObject().name() + "': Explosive has no Barrel");
            engine::Object::Destroy(barrel);
        }
    }
}
