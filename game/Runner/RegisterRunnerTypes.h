#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the race's and the menu backdrop's components, the level assets and the methods that
/// widgets and events bind.
void RegisterRunnerTypes(engine::TypeRegistry& registry);
