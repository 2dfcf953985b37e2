#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the breaking of objects into shards: the pieces, the budget of debris and the method that
/// events bind to break a mesh.
void RegisterDestroyTypes(engine::TypeRegistry& registry);
