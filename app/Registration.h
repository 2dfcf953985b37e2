#pragma once

namespace app {

/// Registers every component type and bindable method of the engine and the game. Safe to call twice.
void RegisterAllTypes();

} // namespace app
