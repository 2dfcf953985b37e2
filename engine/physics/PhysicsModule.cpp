#include "engine/physics/PhysicsModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes() {}

} // namespace engine
