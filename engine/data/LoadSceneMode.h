#pragma once

namespace engine {

/// Single replaces every loaded scene (objects marked to survive stay); Additive loads beside them.
enum class LoadSceneMode { Single, Additive };

} // namespace engine
