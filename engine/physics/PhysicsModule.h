#pragma once

namespace engine {

/// Registers the physics module's component types and bindable methods.
void RegisterPhysicsTypes();

} // namespace engine
