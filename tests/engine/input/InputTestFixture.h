/*
 * Gives the input tests a world that holds just an InputSystem and helpers that build SDL events
 * by hand. The helpers pass an event straight to HandleEvent(), so no window or SDL event queue is
 * involved, and its effect is read after Frame() has run the world.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inputtest {

/// A world with only the input system, fed with hand-made SDL events.
class InputFixture : public ::testing::Test {
  protected:
    // Errors left by an earlier test are cleared so that tests can count their own. Echo is off
    // until TearDown() because some tests provoke errors on purpose.
    void SetUp() override {
        engine::Log::Clear();
        engine::Log::SetEcho(false);
        input = &world.AddSystem<engine::InputSystem>();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    void Frame() { world.RunFrame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    /// SDL finger coordinates are 0..1 of the window, y down.
    void Finger(Uint32 type, SDL_FingerID finger, float nx, float ny, SDL_TouchID device = 7) {
        // Zeroing the event keeps fields that a helper does not set from holding random values.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        input->HandleEvent(e);
    }
    // The default device 0 stands for a real mouse. Pass SDL_TOUCH_MOUSEID to imitate one that SDL
    // derives from a finger.
    void MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        input->HandleEvent(e);
    }
    void MouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        input->HandleEvent(e);
    }

    engine::World world;
    // Null until SetUp() has run, so the event helpers must not be used before that.
    engine::InputSystem* input = nullptr;
};

} // namespace inputtest
