/*
 * Defines the input module's registration hook with an empty body.
 */
#include "engine/input/InputModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterInputTypes() {}

} // namespace engine
