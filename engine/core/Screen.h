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
    /// The usable part of the screen in pixels, origin bottom-left (the whole screen unless set).
    static Rect safeArea() { return World::Current() ? World::Current()->safeArea() : Rect(0, 0, 540, 960); }
    /// Nothing restores the whole screen.
    static void SetSafeArea(std::optional<Rect> area) {
        if (World::Current()) World::Current()->SetSafeArea(area);
    }
};

} // namespace engine
