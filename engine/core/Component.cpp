/*
 * Holds a component's own flags and passes what concerns the frame, enabling and coroutines, to
 * the current world. Without a world, coroutine calls do nothing and a start returns an empty
 * handle.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::tag() const { return m_GameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return m_GameObject->CompareTag(t); }

void Component::SetEnabled(bool e) {
    if (m_Enabled == e) return;
    // Stored before the world is told, so its handler reads the new state; a component not yet
    // attached changes only the flag.
    m_Enabled = e;
    if (m_GameObject)
        if (World* w = World::Current()) w->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    World* w = World::Current();
    if (!w) return {};
    return w->StartRoutine(*this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (World* w = World::Current()) w->StopRoutinesOf(*this);
}

// Its own flag is tested first; the object's check then walks up through the ancestors.
bool Component::destroyPendingInHierarchy() const {
    return m_DestroyPending || (m_GameObject && m_GameObject->destroyPendingInHierarchy());
}

} // namespace engine
