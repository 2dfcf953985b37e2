#include "engine/data/DataModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterDataTypes() {}

} // namespace engine
