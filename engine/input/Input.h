#pragma once
#include "engine/core/Vector3.h"
#include "engine/input/Touch.h"

#include <string>
#include <vector>

namespace engine {

class InputSystem;

/// The current world's touches and mouse, for game code. Without an input system every query
/// answers "nothing pressed".
class Input {
  public:
    /// Touches of this frame in the order they began; empty while touch tracking is off.
    static const std::vector<Touch>& touches();
    static int touchCount();
    /// Logs an error and returns a cancelled touch when `index` is out of range.
    static Touch GetTouch(int index);

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    /// Users switch touch tracking on and off in pairs.
    static void EnableTouchTracking();
    static void DisableTouchTracking();
    static bool touchTrackingEnabled();

    /// Pixels, origin bottom left.
    static Vector3 mousePosition();
    /// Buttons 0 left, 1 right, 2 middle: held, pressed this frame, released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Wheel steps this frame, positive away from the user.
    static float mouseScrollDelta();
    /// Keys by name (InputSystem::KeyName): held, pressed this frame, released this frame.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);

  private:
    static InputSystem* System();
};

} // namespace engine
