#pragma once

namespace engine {

class Component;

/// Told of each component as it is attached to an object of the world it watches (before the object
/// wakes, so its fields may still be unset). For code that follows the components of a few types as
/// they come instead of searching the world for them; destruction needs no call, since the Ref<T>s
/// kept of them go empty. Registered with World::Watch, and must be unwatched before it is freed.
class ComponentWatcher {
  public:
    virtual ~ComponentWatcher() = default;
    virtual void ComponentAttached(Component& c) = 0;
};

} // namespace engine
