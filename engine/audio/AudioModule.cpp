/*
 * Enters clips in the type registry as assets and sources as components, exposing only Play and
 * Stop for binding.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterAsset<AudioClip>("AudioClip");
    r.RegisterComponent<AudioSource>();
    BR_METHOD(r, AudioSource, Play);
    BR_METHOD(r, AudioSource, Stop);
}

} // namespace engine
