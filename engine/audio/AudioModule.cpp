/*
 * Enters the clip asset and the source component in the type registry, with Play and Stop under
 * their names so they can be bound.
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
    r.RegisterMethod<AudioSource>("Play", &AudioSource::Play);
    r.RegisterMethod<AudioSource>("Stop", &AudioSource::Stop);
}

} // namespace engine
