#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game-flow framework's event and scene assets, its raisers and its UI manager.
void RegisterCoreTypes(engine::TypeRegistry& registry);
