#include "app/CommandLine.h"
#include "app/ErrorLine.h"
#include "app/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {
/// A hidden tab gets no animation frames, so the loop would only see the window hidden and shown
/// again at once on its return. One loop pass right when the tab hides lets the game see its window
/// in the background (SDL's own handler ran first): it pauses, and time away is no game time.
EM_BOOL TabVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    if (e->hidden) static_cast<app::GameApp*>(arg)->Step();
    return EM_FALSE;
}

/// The browser calls one loop pass per animation frame; main has returned by then, so the game lives
/// on the heap, owned by the loop until the run ends.
void BrowserFrame(void* arg) {
    auto* game = static_cast<app::GameApp*>(arg);
    if (game->Step()) return;
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    std::unique_ptr<app::GameApp> owned(game);
    int status = owned->End();
    owned.reset();
    std::fflush(stdout);
    // The page learns the exit status, and what the run stored goes to IndexedDB.
    EM_ASM(
        {
            if (Module.persistSaves) Module.persistSaves();
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        status);
}
} // namespace
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::CommandLine::Parse(args, error);
    if (!cl) {
        app::ErrorLine::Print(error);
        return 2;
    }
    if (cl->help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    auto game = std::make_unique<app::GameApp>(*cl);
    if (!game->Start()) {
        int status = game->End();
        EM_ASM(
            {
                if (Module.onGameEnd) Module.onGameEnd($0);
            },
            status);
        return status;
    }
    // No frame-rate argument: the browser's animation frames pace the loop. Not simulating an
    // infinite loop: with wasm exceptions the unwind would destroy main's stack under the game.
    emscripten_set_visibilitychange_callback(game.get(), EM_FALSE, TabVisibility);
    emscripten_set_main_loop_arg(BrowserFrame, game.release(), 0, 0);
    return 0;
#else
    app::GameApp game(*cl);
    return game.Run();
#endif
}
