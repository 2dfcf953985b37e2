#pragma once

namespace engine {

/// Registers the ui module's component types and bindable methods.
void RegisterUiTypes();

} // namespace engine
