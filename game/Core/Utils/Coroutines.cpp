/*
 * Starts routines on one shared host component, found through a static reference that both start
 * functions check with LiveHost. Only StartCoroutine goes on to create a host; stopping goes
 * through the current world, not the host.
 */
#include "game/Core/Utils/Coroutines.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace RizevOderer::Core {

Coroutines::CoroutineHelper* Coroutines::LiveHost() {
    // A host already marked for destruction counts as none, so a start in the same frame as
    // FreeHost gets a new host.
    return s_Instance && !s_Instance->gameObject().destroyPending() ? s_Instance.Get() : nullptr;
}

Coroutines::CoroutineHelper* Coroutines::Instance() {
    if (CoroutineHelper* host = LiveHost()) return host;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* go = world->CreateGameObject("Coroutines");
    go->hideFlags = engine::HideFlags::HideAndDontSave;
    world->DontDestroyOnLoad(*go);
    s_Instance = go->AddComponent<CoroutineHelper>();
    return s_Instance.Get();
}

engine::RoutineHandle Coroutines::StartCoroutine(engine::Routine routine, std::string name) {
    CoroutineHelper* host = Instance();
    if (!host) return {};
    return host->StartCoroutine(std::move(routine), std::move(name));
}

engine::RoutineHandle Coroutines::StartCoroutineOnLiveHost(engine::Routine routine, std::string name) {
    CoroutineHelper* host = LiveHost();
    if (!host) return {};
    return host->StartCoroutine(std::move(routine), std::move(name));
}

void Coroutines::StopCoroutine(engine::RoutineHandle& handle) {
    // With the task already gone there is nothing to stop, so the world is not asked.
    if (!handle.task().lock()) {
        handle = {};
        return;
    }
    if (engine::World* world = engine::World::Current()) world->StopRoutine(handle);
    handle = {};
}

void Coroutines::FreeHost() {
    CoroutineHelper* host = LiveHost();
    // Cleared before the routines stop, so a start made meanwhile cannot land on the dying host.
    s_Instance.Reset();
    if (!host) return;
    host->StopAllCoroutines();
    engine::Object::Destroy(&host->gameObject());
}

} // namespace RizevOderer::Core
