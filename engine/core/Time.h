#pragma once
#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

/// The current world's clocks, for game code.
struct Time {
    /// Seconds of scaled game time since the world started; stands still while timeScale is 0.
    static float time() { return static_cast<float>(Running().time()); }
    static double timeAsDouble() { return Running().time(); }
    /// Scaled duration of the last frame (the fixed step inside FixedUpdate).
    static float deltaTime() {
        World& w = Running();
        return w.inFixedStep() ? w.fixedDeltaTime() : w.deltaTime();
    }
    static float unscaledTime() { return static_cast<float>(Running().unscaledTime()); }
    static float unscaledDeltaTime() { return Running().unscaledDeltaTime(); }
    static float fixedDeltaTime() { return Running().fixedDeltaTime(); }
    static float fixedTime() { return static_cast<float>(Running().fixedTime()); }
    static float timeScale() { return Running().timeScale(); }
    static void SetTimeScale(float s) { Running().SetTimeScale(s); }
    static long long frameCount() { return Running().frameCount(); }

  private:
    static World& Running() {
        World* w = World::Current();
        BR_ASSERT(w, "the clocks were read without a running World (make one first; tests use TestWorld)");
        return *w;
    }
};

} // namespace engine
