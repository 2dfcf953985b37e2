/*
 * Drives a real SDL window through SDL's own event queue and checks the state it keeps:
 * background, focus, close request and full screen. The fixture opens a fresh window for each
 * test; Send and Key push one made-up event and pump at once, so the new state can be read as soon
 * as they return.
 */
#include "engine/render/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using engine::SdlWindow;

namespace {

/// A real SDL window on SDL's off-screen video driver, so the test needs no display.
struct Window : ::testing::Test {
    std::unique_ptr<SdlWindow> window;
    void SetUp() override {
        // Has to come before Create, because SDL picks its video driver when video starts. The
        // last argument replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver behind SDL keeps a few allocations of its own for the life of the process.
        __lsan::ScopedDisabler driverAllocations;
#endif
        window = SdlWindow::Create(540, 960, "test", error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override { window.reset(); }
    void Send(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The window reacts only to events that carry its own id, so without this the event would
        // be ignored.
        e.window.windowID = window->windowId();
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        window->Pump();
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
        window->Pump();
    }
};

TEST_F(Window, OpensPortraitWithAContext) {
    EXPECT_EQ(window->width(), 540);
    EXPECT_EQ(window->height(), 960);
    EXPECT_TRUE(window->MakeCurrent());
    // Framebuffer 0 is OpenGL's default one, the window's own surface.
    EXPECT_EQ(window->framebuffer(), 0u);
}

TEST_F(Window, GoesToTheBackgroundAndComesBack) {
    struct Step {
        Uint8 event;
        bool background;
    };
    // The steps run in order on one window, so each return to the foreground starts from a real
    // background state.
    const Step steps[] = {{SDL_WINDOWEVENT_MINIMIZED, true},
                          {SDL_WINDOWEVENT_RESTORED, false},
                          {SDL_WINDOWEVENT_HIDDEN, true},
                          {SDL_WINDOWEVENT_SHOWN, false}};
    for (const Step& s : steps) {
        Send(s.event);
        EXPECT_EQ(window->inBackground(), s.background) << int(s.event);
    }
}

TEST_F(Window, TracksFocusAndClose) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(window->hasFocus());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(window->hasFocus());
    EXPECT_FALSE(window->closeRequested());
    // A close event only raises the flag; the window stays open and can still be asked.
    Send(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window->closeRequested());
}

TEST_F(Window, EventsOfOtherWindowsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // An id that is not this window's; the event is otherwise one that would send it to the
    // background.
    e.window.windowID = window->windowId() + 100;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    window->Pump();
    EXPECT_FALSE(window->inBackground());
}

TEST_F(Window, F11SwitchesFullScreenOncePerPress) {
    bool before = window->fullscreen();
    Key(SDLK_F11);
    bool after = window->fullscreen();
    Key(SDLK_F11, true); // a held key's repeats change nothing
    EXPECT_EQ(window->fullscreen(), after);
    Key(SDLK_F10);
    EXPECT_EQ(window->fullscreen(), after);
    // The checks above hold even where the driver cannot switch, but the way back can be tested
    // only if the first press changed something.
    if (after == before) GTEST_SKIP() << "this video driver has no full screen";
    Key(SDLK_F11);
    EXPECT_EQ(window->fullscreen(), before);
}

} // namespace
