#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the cannon, its shots, what they hit and how a hit shows, with the methods that widgets
/// and events bind.
void RegisterLanzadorTypes(engine::TypeRegistry& registry);
