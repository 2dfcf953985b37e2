#pragma once

namespace engine {

/// Registers the audio module's component types and bindable methods.
void RegisterAudioTypes();

} // namespace engine
