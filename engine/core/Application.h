#pragma once
#include "engine/core/World.h"

namespace engine {

/// The application as game code sees it.
struct Application {
    static bool isPlaying() { return World::Current() && World::Current()->isPlaying(); }
    static int targetFrameRate() { return World::Current()->targetFrameRate(); }
    static void SetTargetFrameRate(int fps) { World::Current()->SetTargetFrameRate(fps); }
    static void Quit() { World::Current()->RequestQuit(); }
};

} // namespace engine
