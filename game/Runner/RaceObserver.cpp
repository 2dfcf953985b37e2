/*
 * Finds the observer by asking the current world each time, so nothing is cached.
 */
#include "game/Runner/RaceObserver.h"

#include "engine/core/World.h"

namespace RizevOderer::Runner {

RaceObserver* RaceObserver::Current() {
    engine::World* world = engine::World::Current();
    return world ? world->GetSystem<RaceObserver>() : nullptr;
}

} // namespace RizevOderer::Runner
