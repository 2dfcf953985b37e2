/*
 * Chooses deferred or immediate destruction by whether the application is playing; a null object
 * is ignored.
 */
#include "game/Runner/LevelObjects.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"

namespace RizevOderer::Runner {

void LevelObjects::Destroy(engine::Object* obj) {
    if (!obj) return;
    if (engine::Application::isPlaying())
        engine::Object::Destroy(obj);
    else
        engine::Object::DestroyImmediate(obj);
}

} // namespace RizevOderer::Runner
