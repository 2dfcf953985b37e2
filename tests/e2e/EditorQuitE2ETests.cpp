/*
 * Checks that unsaved edits outlive a forced quit and that closing the window asks before dropping
 * them. Both need an editor that is still running while the test acts on it, so Child starts the
 * binary beside the test and collects its output in files. A screenshot serves as the sign that
 * the coin has been placed; only then is a signal or a close request sent. XServer provides the
 * display for the windowed case and plays the window manager's part. The summary is read after the
 * child has ended, when its output file is complete.
 */
#include "tests/support/RunBinary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
// After gtest: Xlib's macros (None, Bool, Status) would rename gtest's own names.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using testing_support::RunBoomrush;

namespace {

// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks for the last line that opens with "{", so log lines before the summary do no harm. Without
// a readable summary the result is a discarded value.
nlohmann::json LastJson(const std::string& out) {
    auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1), nullptr, false);
}

/// The palette's Coin button on a 1280 x 720 screen, pressed on frames 2 to 4, then a press on the
/// track in the free view (frames 5 to 7) places the coin there.
constexpr const char* k_PlaceACoin = "2 0 64 597 Began\n4 0 64 597 Ended\n5 0 800 360 Began\n7 0 800 360 Ended\n";

/// The binary running beside the test, its standard output in a file; killed (SIGKILL) if the test
/// leaves it running.
struct Child {
    // Above 0 while there is a child to wait for; -1 before Start and again once Running has
    // collected its end.
    pid_t pid = -1;
    std::string outPath;
    // The raw status from waitpid, to be read with WIFEXITED and its kin, not an exit code.
    int status = 0;

    // Everything that allocates is built before the fork, so the child only opens files, redirects
    // and executes. True means the fork worked; a binary that cannot be executed shows up later as
    // a child that ended with 127.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& dir,
               const std::string& asanExtra = "") {
        outPath = dir + "/out";
        std::vector<std::string> all{BOOMRUSH_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::string> env;
        for (char** e = environ; e && *e; ++e) {
            std::string entry = *e;
            // rfind with position 0 is a starts-with test. Both names are left out here because
            // the lines below add them anew, so neither is listed twice.
            if (entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(entry);
        }
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        // Options are joined with colons, so the test run's own settings stay and the extra ones
        // follow. With ASAN_OPTIONS unset nothing is added and asanExtra has no effect.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env.push_back(std::string("ASAN_OPTIONS=") + asan + ":intercept_tls_get_addr=0" + asanExtra);
        // These hold pointers into the strings of `all` and `env`, which must not change until
        // execve has run; both lists have to end in a null pointer.
        std::vector<char*> argv, envp;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string errPath = dir + "/err";
        pid = fork();
        if (pid == 0) {
            int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            execve(argv[0], argv.data(), envp.data());
            // _exit skips the exit handlers and stream buffers copied from the test program, which
            // must not run a second time in the child.
            _exit(127);
        }
        return pid > 0;
    }
    // More than a question: it also collects a child that has ended, stores its status and sets
    // pid to -1, so that no later kill can hit a process that was given the same number. waitpid
    // with WNOHANG returns 0 while the child runs.
    bool Running() {
        if (pid < 0) return false;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) pid = -1;
        return r == 0;
    }
    /// Waits up to `seconds` for the child to end; true when it did.
    bool WaitEnd(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The loop ends on the child's end or on the deadline; only the first has set pid to -1.
        return pid < 0;
    }
    // A failed ASSERT leaves the test early, and this is what stops the child then. The wait after
    // the kill keeps it from staying behind as a zombie.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Waits (bounded) until `path` exists or the child ends.
bool WaitForFile(Child& child, const fs::path& path, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The file is looked for first, so one written by a child that has since ended still counts.
    // Callers that need the child alive must ask Running themselves.
    while (!fs::exists(path) && child.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the picture written whole
    return fs::exists(path);
}

struct SignalCase {
    int signal;
    const char* name;
};

class EditorForcedQuit : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EditorForcedQuit, KeepsTheUnsavedEditsForTheNextEditOfTheSameName) {
    std::string dir = testing_support::MakeTempDir("boomrush-forced-quit");
    std::ofstream(dir + "/tap.txt") << k_PlaceACoin;
    {
        // The block gives the child its own lifetime, over before the same data folder is opened
        // again below.
        Child child;
        // Runs until told to stop; the picture of frame 10 says the coin is placed.
        ASSERT_TRUE(child.Start({"--headless", "--edit", "Close1", "--data-dir", dir, "--touches", dir + "/tap.txt",
                                 "--frames", "1000000", "--summary", "--screenshot", "10:" + dir + "/placed.png"},
                                {}, dir));
        ASSERT_TRUE(WaitForFile(child, dir + "/placed.png", 60.0));
        // A child already gone has pid -1, and kill(-1, ...) would signal every process there is.
        ASSERT_TRUE(child.Running()) << "the editor ended before the signal: " << ReadAll(dir + "/err");
        kill(child.pid, GetParam().signal);
        ASSERT_TRUE(child.WaitEnd(30.0));
        // Had the signal taken its default action, the child would count as killed by it and
        // WIFEXITED would be false.
        EXPECT_TRUE(WIFEXITED(child.status)) << "the run ends on its own after writing the recovery";
        nlohmann::json summary = LastJson(ReadFile(child.outPath));
        EXPECT_EQ(summary["editor"]["objects"], 1);
        EXPECT_EQ(summary["editor"]["dirty"], true);
    }
    EXPECT_FALSE(fs::exists(dir + "/levels/Close1.json")) << "nothing saved as the level";
    ASSERT_TRUE(fs::exists(dir + "/levels/Close1.recovery"));

    // This run gets no touches, so the one object it reports can only come from the recovery file.
    auto r = RunBoomrush({"--headless", "--edit", "Close1", "--data-dir", dir, "--frames", "3", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json e = LastJson(r.out)["editor"];
    EXPECT_EQ(e["objects"], 1) << "the coin is back";
    EXPECT_EQ(e["dirty"], true) << "and still unsaved";
    EXPECT_EQ(e["message"], "Recovered unsaved edits from " + dir + "/levels/Close1.recovery (not saved yet)");

    // The recovery is no level: `--level` does not find it.
    auto race = RunBoomrush({"--headless", "--level", "Close1", "--data-dir", dir, "--frames", "3"});
    EXPECT_EQ(race.exitCode, 1);
    fs::remove_all(dir);
}

// The last argument turns each case into the end of its test's name, as in
// Signals/EditorForcedQuit.KeepsTheUnsavedEditsForTheNextEditOfTheSameName/SIGTERM. The names must
// differ from each other and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, EditorForcedQuit,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A bare X server for a real window, and a client that asks its windows to close as a window
/// manager's close button does (WM_DELETE_WINDOW). libX11 is opened at run time: the test program
/// links nothing of X.
struct XServer {
    pid_t pid = -1;
    std::string display;
    void* x11 = nullptr;

    // Xvfb picks a free display number itself and writes it to the pipe when it is ready, so the
    // read below also waits for the server to come up. After a failure pid may still be set, and
    // the destructor cleans up.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string fd = std::to_string(fds[1]);
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must give up its writing end: if Xvfb could not be started, the read would
        // otherwise wait forever instead of seeing the pipe's end.
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0) return false;
        // Drops the newline after the number: "99\n" is 3 bytes, of which 2 are kept, giving
        // ":99".
        display = ":" + std::string(buf, static_cast<size_t>(n - (buf[n - 1] == '\n' ? 1 : 0)));
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        return x11 != nullptr;
    }
    // F must match the function's real signature, which nothing checks here. An unknown name gives
    // null, so callers test the pointer before using it.
    template <class F> F Fn(const char* name) { return reinterpret_cast<F>(dlsym(x11, name)); }
    /// Sends the close request to every shown top-level window; how many got one.
    int CloseWindows() {
        auto open = Fn<Display* (*)(const char*)>("XOpenDisplay");
        auto root = Fn<Window (*)(Display*)>("XDefaultRootWindow");
        auto tree = Fn<Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*)>("XQueryTree");
        auto attributes = Fn<Status (*)(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
        auto atom = Fn<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
        auto send = Fn<Status (*)(Display*, Window, Bool, long, XEvent*)>("XSendEvent");
        auto flush = Fn<int (*)(Display*)>("XFlush");
        auto release = Fn<int (*)(void*)>("XFree");
        auto shut = Fn<int (*)(Display*)>("XCloseDisplay");
        if (!open || !root || !tree || !attributes || !atom || !send || !flush || !release || !shut) return 0;
        Display* d = open(display.c_str());
        if (!d) return 0;
        // No window manager runs on this server to wrap windows in frames, so the root's direct
        // children are the programs' own top-level windows.
        Window r = root(d), parent = 0, *children = nullptr;
        unsigned count = 0;
        int sent = 0;
        if (tree(d, r, &r, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (!attributes(d, children[i], &a) || a.map_state != IsViewable) continue;
                XEvent e{};
                // The form a close request takes between X clients: a WM_PROTOCOLS message in
                // 32-bit units whose first value is the WM_DELETE_WINDOW atom. It only asks; the
                // program decides what to do.
                e.xclient.type = ClientMessage;
                e.xclient.window = children[i];
                e.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
                e.xclient.data.l[1] = CurrentTime;
                // With an empty event mask the event goes to the client that created the window.
                // The count is of requests sent, not of windows that closed.
                sent += send(d, children[i], False, NoEventMask, &e) ? 1 : 0;
            }
            if (children) release(children);
        }
        flush(d);
        shut(d);
        return sent;
    }
    ~XServer() {
        if (x11) dlclose(x11);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(EditorWindow, AWindowCloseWithUnsavedEditsKeepsTheWindowOpenAndAsks) {
    XServer x;
    ASSERT_TRUE(x.Start()) << "Xvfb and libX11 are part of the build image";
    std::string dir = testing_support::MakeTempDir("boomrush-close");
    std::ofstream(dir + "/tap.txt") << k_PlaceACoin;
    // Declared after the X server and so destroyed before it: an early exit stops the editor while
    // its display still exists.
    Child child;
    // Neither --headless nor --frames is given, so this is a real window that stays until
    // something ends it.
    ASSERT_TRUE(child.Start({"--edit", "Close2", "--data-dir", dir, "--touches", dir + "/tap.txt", "--fixed-dt",
                             "0.016666667", "--summary", "--screenshot", "10:" + dir + "/placed.png"},
                            {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11"}, dir,
                            // The X and GL libraries keep allocations to the end, which the leak checker would
                            // report in place of the summary (the editor's own leaks are checked headless).
                            ":detect_leaks=0"));
    ASSERT_TRUE(WaitForFile(child, dir + "/placed.png", 60.0))
        << "the editor ended early (status " << child.status << "): " << ReadAll(dir + "/err");
    ASSERT_GE(x.CloseWindows(), 1);
    // Time for the editor to receive the request; without it, a window about to close could still
    // count as open.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(child.Running()) << "the window stays open to ask";
    ASSERT_GE(x.CloseWindows(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // An ASSERT, unlike the check after the first close, because the kill below must not be
    // reached with pid -1.
    ASSERT_TRUE(child.Running()) << "a second close still waits for the answer";
    kill(child.pid, SIGTERM);
    ASSERT_TRUE(child.WaitEnd(30.0));
    // The summary written after SIGTERM still carries the question, which shows that the closes
    // were answered by asking and the coin was kept.
    nlohmann::json e = LastJson(ReadFile(child.outPath))["editor"];
    EXPECT_EQ(e["objects"], 1);
    EXPECT_EQ(e["message"], "Unsaved edits: Save, Discard or Cancel");
    fs::remove_all(dir);
}

} // namespace
