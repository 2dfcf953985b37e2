#pragma once

namespace engine {

/// Registers the data module's component types and bindable methods.
void RegisterDataTypes();

} // namespace engine
