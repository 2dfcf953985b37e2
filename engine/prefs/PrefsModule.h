#pragma once

namespace engine {

/// Registers the prefs module's component types and bindable methods.
void RegisterPrefsTypes();

} // namespace engine
