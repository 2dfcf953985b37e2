#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the flow's screens and views.
void RegisterSharedUiTypes(engine::TypeRegistry& registry);
