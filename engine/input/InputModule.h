#pragma once

namespace engine {

/// Registers the input module's component types and bindable methods.
void RegisterInputTypes();

} // namespace engine
