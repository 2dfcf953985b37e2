#pragma once
#include <cstdint>

namespace engine {

/// The callbacks the engine delivers to many components at a time. A component is called only for
/// those its type overrides (see `Component::Create`), so the frame skips components with no work.
enum class Callback : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    ApplicationFocus,
    ApplicationPause,
    TriggerEnter,
    CollisionEnter,
};

using CallbackMask = std::uint32_t;

constexpr CallbackMask CallbackBit(Callback c) { return CallbackMask{1} << static_cast<unsigned>(c); }

/// What a component made without `Component::Create` gets: every callback, as a plain virtual call would.
constexpr CallbackMask k_AllCallbacks = ~CallbackMask{0};

} // namespace engine
