#pragma once

namespace engine {

/// The frame a rotation or translation is expressed in.
enum class Space { Self, World };

} // namespace engine
