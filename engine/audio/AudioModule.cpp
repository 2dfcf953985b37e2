#include "engine/audio/AudioModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {}

} // namespace engine
