#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the flow's shared pieces: the win and lose events, buttons, pause flow, the campaign (boot,
/// sequence manager, inventory, race relay) and the services that keep their settings, with the methods that
/// widgets bind.
void RegisterSharedTypes(engine::TypeRegistry& registry);
