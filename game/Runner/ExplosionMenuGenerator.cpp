/*
 * Start launches one endless routine, owned by this component, that waits, draws a spot at height
 * 0, instantiates the template there and sets off its barrel in the same step. A spawned object
 * without a barrel is destroyed at once, and a missing template leaves the routine running idle.
 */
#include "game/Runner/ExplosionMenuGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/Runner/Lanzador/Barrel.h"

void ExplosionMenuGenerator::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, minZ);
    BR_FIELD(v, maxZ);
    BR_FIELD(v, minX);
    BR_FIELD(v, maxX);
    BR_FIELD(v, explosionInterval);
    BR_FIELD(v, Explosive);
}

void ExplosionMenuGenerator::Start() {
    if (!Explosive) engine::Log::Error("ExplosionMenuGenerator on '" + gameObject().name() + "': Explosive is not set");
    StartCoroutine(Explosions(), "ExplosionMenuGenerator.Explosions");
}

engine::Routine ExplosionMenuGenerator::Explosions() {
    for (;;) {
        // The wait comes first, so the first blast is one interval after Start, and both continue
        // paths below lead back to it instead of looping within one frame.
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
