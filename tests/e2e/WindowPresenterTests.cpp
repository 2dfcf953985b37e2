#include "app/WindowPresenter.h"
#include "tests/support/RunBinary.h"

#include "engine/core/World.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

/// The game's window on SDL's off-screen video driver, so the test needs no display. Each case runs in
/// a child process that ends without exit handlers: Mesa's driver behind SDL's EGL keeps allocations
/// on its own threads until the process ends, which the leak checker would report. (The same frames
/// drawn headless are leak-checked by the renderer's tests.)
struct WindowedRun {
    app::CommandLine options;
    engine::World world;
    std::unique_ptr<app::WindowPresenter> presenter;

    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        presenter = std::make_unique<app::WindowPresenter>(options);
        return presenter->SetUp(world) && presenter->windowed();
    }
    static void Send(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    bool Step(long long i) {
        if (!presenter->BeginFrame(world, i)) return false;
        world.RunFrame(presenter->NextDeltaTime());
        presenter->EndFrame(world, i);
        return true;
    }
};

void InChild(const std::function<void()>& body) {
    EXPECT_EXIT(
        {
            body();
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindowedRun, PausesInTheBackgroundAndResumesWithoutATimeJump) {
    InChild([] {
        WindowedRun run;
        ASSERT_TRUE(run.Open());
        ASSERT_TRUE(run.Step(0));
        ASSERT_TRUE(run.Step(1));
        double before = run.world.time();

        WindowedRun::Send(SDL_WINDOWEVENT_MINIMIZED);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(run.Step(2)) << "no frames run while minimised";
        EXPECT_TRUE(run.world.paused());

        WindowedRun::Send(SDL_WINDOWEVENT_RESTORED);
        ASSERT_TRUE(run.Step(2));
        EXPECT_FALSE(run.world.paused());
        EXPECT_LT(run.world.time() - before, 0.1) << "the time away (over 0.3 s here) is not game time";
    });
}

TEST(WindowedRun, ClosingTheWindowEndsTheRun) {
    InChild([] {
        WindowedRun run;
        ASSERT_TRUE(run.Open());
        WindowedRun::Send(SDL_WINDOWEVENT_CLOSE);
        run.Step(0);
        EXPECT_TRUE(run.world.quitRequested());
    });
}

TEST(WindowedRun, ScreenshotsWorkInAWindowToo) {
    std::string dir = testing_support::MakeTempDir("boomrush-window");
    InChild([&] {
        WindowedRun run;
        run.options.screenshots.push_back({1, dir + "/w.png"});
        ASSERT_TRUE(run.Open());
        run.Step(0);
        EXPECT_FALSE(std::filesystem::exists(dir + "/w.png"));
        run.Step(1);
        EXPECT_TRUE(std::filesystem::exists(dir + "/w.png"));
        EXPECT_EQ(run.presenter->Finish(2), 0);
    });
    EXPECT_TRUE(std::filesystem::exists(dir + "/w.png"));
}

} // namespace
