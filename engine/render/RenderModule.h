#pragma once

namespace engine {

/// Registers the render module's component types and bindable methods.
void RegisterRenderTypes();

} // namespace engine
