#include "engine/render/RenderModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes() {}

} // namespace engine
