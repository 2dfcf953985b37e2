#pragma once
#include "engine/core/World.h"

namespace engine {

/// The current world's screen size in pixels, for game code. The window (or the headless default)
/// sets it through SetSize.
struct Screen {
    static int width() { return World::Current() ? World::Current()->screenWidth() : 540; }
    static int height() { return World::Current() ? World::Current()->screenHeight() : 960; }
    static void SetSize(int width, int height) {
        if (World::Current()) World::Current()->SetScreenSize(width, height);
    }
};

} // namespace engine
