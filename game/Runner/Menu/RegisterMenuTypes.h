#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the main menu's first load, starter kit, how-to card and menu flow, with the methods
/// that its buttons bind.
void RegisterMenuTypes(engine::TypeRegistry& registry);
