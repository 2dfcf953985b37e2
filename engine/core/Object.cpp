/*
 * Numbers objects in creation order, ties each to an anchor emptied on destruction, and passes
 * destroy requests to the current world, ignoring them without one.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

namespace {
int s_NextInstanceId = 1;
}

Object::Object() : m_InstanceId(s_NextInstanceId++), m_Anchor(std::make_shared<detail::Anchor>()) {
    m_Anchor->target = this;
}

Object::~Object() { Detach(); }

void Object::Destroy(Object* obj) {
    if (obj && World::Current()) World::Current()->Destroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj && World::Current()) World::Current()->DestroyImmediate(obj);
}

} // namespace engine
