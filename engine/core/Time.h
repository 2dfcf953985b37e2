#pragma once
#include "engine/core/World.h"

namespace engine {

/// The current world's clocks, for game code.
struct Time {
    /// Seconds of scaled game time since the world started; stands still while timeScale is 0.
    static float time() { return static_cast<float>(World::Current()->time()); }
    static double timeAsDouble() { return World::Current()->time(); }
    /// Scaled duration of the last frame (the fixed step inside FixedUpdate).
    static float deltaTime() {
        World* w = World::Current();
        return w->inFixedStep() ? w->fixedDeltaTime() : w->deltaTime();
    }
    static float unscaledTime() { return static_cast<float>(World::Current()->unscaledTime()); }
    static float unscaledDeltaTime() { return World::Current()->unscaledDeltaTime(); }
    static float fixedDeltaTime() { return World::Current()->fixedDeltaTime(); }
    static float fixedTime() { return static_cast<float>(World::Current()->fixedTime()); }
    static float timeScale() { return World::Current()->timeScale(); }
    static void SetTimeScale(float s) { World::Current()->SetTimeScale(s); }
    static long long frameCount() { return World::Current()->frameCount(); }
};

} // namespace engine
