#include "tests/support/RunBinary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef BOOMRUSH_BINARY
#define BOOMRUSH_BINARY "boomrush"
#endif

namespace testing_support {

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
} // namespace

std::string MakeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* d = mkdtemp(buf.data());
    return d ? std::string(d) : std::string();
}

namespace {

/// The environment the binary runs in: ours, with the silent audio driver and the sanitizer options
/// below.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("SDL_AUDIODRIVER=", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    // LeakSanitizer's tracer misreads glibc's dynamic TLS records of the GL driver's libraries and
    // crashes at exit now and then ("Tracer caught signal 11" after "DTLS ..."); leaks are still found.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        std::string options = asan;
        if (options.find("intercept_tls_get_addr") == std::string::npos) options += ":intercept_tls_get_addr=0";
        env.push_back("ASAN_OPTIONS=" + options);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

RunResult RunBoomrush(const std::vector<std::string>& args, const std::string& workDir) {
    std::string dir = MakeTempDir("boomrush-run");
    std::string outPath = dir + "/out", errPath = dir + "/err";
    RunResult r;
    // Everything the child needs is made before the fork: tests run binaries from several threads, and
    // a child that allocates can hang on a lock another thread held at the fork.
    std::vector<std::string> all{BOOMRUSH_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argv = Pointers(all), envp = Pointers(env);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    std::filesystem::remove_all(dir);
    return r;
}

} // namespace testing_support
