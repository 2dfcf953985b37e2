#include "engine/ui/UiModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterUiTypes() {}

} // namespace engine
