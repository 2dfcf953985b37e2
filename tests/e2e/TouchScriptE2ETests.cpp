/*
 * Starts the game binary through the shell and checks its touch scripting from outside. One test
 * feeds it a script and expects the recording to hold the same lines; the other names files it
 * cannot use and expects a failing exit with one line of error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};

std::string Temp(const std::string& name) {
    // The process id keeps test processes running side by side apart. Within one process the same
    // name gives the same path again, so an argument and its expected message can be built
    // separately.
    return (std::filesystem::temp_directory_path() / ("boomrush_e2e_touch_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the real binary headless with the given extra arguments; standard output is dropped. Its store is
/// a folder of its own: never the user's, and never one a test running beside it has open.
RunResult RunBinary(const std::string& args) {
    std::string errPath = Temp("stderr.txt");
    std::string data = Temp("data");
    std::filesystem::create_directories(data);
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + BOOMRUSH_BINARY + "' --headless --data-dir '" + data +
                      "' " + args + " >/dev/null 2>'" + errPath + "'";
    int status = std::system(cmd.c_str());
    RunResult r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 comes back as
    // 768. A run ended by a signal has no exit code and counts as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stderrText = Read(errPath);
    std::filesystem::remove(errPath);
    std::filesystem::remove_all(data);
    return r;
}

TEST(TouchScriptThroughTheBinary, ScriptedTouchesAreReplayedAndRecordedFrameForFrame) {
    std::string in = Temp("in.txt"), out = Temp("out.txt");
    // Compared as text, so each number must stand as the recorder prints it: 120.5, but 100
    // without decimals.
    const std::string lines = "1 0 100 200 Began\n"
                              "3 0 120.5 210 Moved\n"
                              "4 1 300 400 Began\n"
                              "6 1 300 400 Canceled\n"
                              "7 0 130 190 Ended\n";
    // The temporary stream closes at the end of the statement, so the script is written out before
    // the binary opens it.
    std::ofstream(in) << "# a drag with a second finger that is cancelled\n" << lines;
    RunResult r = RunBinary("--frames 10 --fixed-dt 0.02 --touches '" + in + "' --record '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(Read(out), "# frame id x y phase\n" + lines);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

TEST(TouchScriptThroughTheBinary, BadTouchesOrRecordFileStopsWithOneLineAndNonZeroExit) {
    std::string bad = Temp("bad.txt");
    std::ofstream(bad) << "0 0 10 10 Began\n2 0 ten 10 Moved\n";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--touches '" + bad + "'", "touches file '" + bad + "' line 2: x 'ten' is not a number"},
        {"--touches '" + Temp("missing.txt") + "'", "touches file '" + Temp("missing.txt") + "': cannot be opened"},
        {"--record '" + Temp("no_dir") + "/r.txt'", "record file '" + Temp("no_dir") + "/r.txt': cannot be written"},
    };
    for (const Case& c : cases) {
        RunResult r = RunBinary("--frames 3 " + c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << "one line: " << r.stderrText;
    }
    std::filesystem::remove(bad);
}

} // namespace
