#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game's content recipes (sounds, icons, meshes, pose clips), which the engine looks
/// up by name, and the content's components.
void RegisterContentTypes(engine::TypeRegistry& registry);
