/*
 * Spawns the clouds once at start, each from a randomly drawn template at whole-number x and y,
 * all at the manager's own z.
 */
#include "game/Runner/CloudManagement.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

void CloudManagement::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, cloudPrefabs);
    BR_FIELD_IN(v, startClouds, 0, 1000);
    BR_FIELD(v, minY);
    BR_FIELD(v, maxY);
    BR_FIELD(v, minX);
    BR_FIELD(v, maxX);
}

void CloudManagement::Start() {
    // An empty list is an error only when clouds were asked for. Returning here also keeps the
    // random index below from being drawn on an empty list.
    if (cloudPrefabs.empty()) {
        if (startClouds > 0)
            engine::Log::Error("CloudManagement on '" + gameObject().name() + "': cloudPrefabs is empty");
        return;
    }
    float z = transform().position().z;
    for (int i = 0; i < startClouds; ++i) {
        // The size is passed as the upper bound, so the index relies on the integer Range leaving
        // that end out: three templates give 0, 1 or 2.
        const auto& prefab =
            cloudPrefabs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cloudPrefabs.size())))];
        int x = engine::Random::Range(minX, maxX);
        int y = engine::Random::Range(minY, maxY);
        // An unset entry costs one cloud; the loop moves on without drawing again.
        if (!prefab) {
            engine::Log::Error("CloudManagement on '" + gameObject().name() + "': a cloudPrefabs entry is not set");
            continue;
        }
        engine::Instantiate(prefab, {static_cast<float>(x), static_cast<float>(y), z}, engine::Quaternion::Identity());
    }
}
