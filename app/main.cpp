/*
 * Parses the arguments and runs the game, whose result becomes the exit status; arguments that
 * cannot be parsed give 2, and help gives 0.
 */
#include "app/CommandLine.h"
#include "app/ErrorLine.h"
#include "app/GameApp.h"

#include <cstdio>
#include <string>
#include <vector>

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
    app::GameApp game(*cl);
    return game.Run();
}
