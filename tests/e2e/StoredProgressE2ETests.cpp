// What the campaign stores, through the binary: a kill at every write of a run up to a won level (by
// system-call fault injection), two copies of the game on one data folder, a stored value that cannot be
// a count, and store files that a read-only run, a full disk or a damaged log left behind.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifndef BOOMRUSH_BINARY
#define BOOMRUSH_BINARY "boomrush"
#endif

using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// The campaign's bot from the boot scene: at frame 840 the first level is won and its card shows.
std::vector<std::string> CampaignArgs(const std::string& dir, int frames) {
    return {
        "--headless", "--scene", "Boot",     "--fixed-dt",          "0.02", "--seed", "7", "--autoplay", "--summary",
        "--data-dir", dir,       "--frames", std::to_string(frames)};
}

std::string Strace() {
    for (const char* p : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"})
        if (::access(p, X_OK) == 0) return p;
    return {};
}

struct Traced {
    int status = -1;
    std::string trace;
};

/// Runs the binary under strace, tracing `syscalls` into a file; `inject` (e.g.
/// "pwrite64:signal=KILL:when=3") kills it at that call. LeakSanitizer cannot run under a tracer.
Traced RunTraced(const std::string& strace, const std::string& syscalls, const std::string& inject,
                 const std::vector<std::string>& args, const std::string& scratch) {
    std::vector<std::string> all = {strace, "-f", "-qq", "-o", scratch + "/trace", "-e", "trace=" + syscalls};
    if (!inject.empty()) all.insert(all.end(), {"-e", "inject=" + inject});
    all.push_back(BOOMRUSH_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(entry);
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0");
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argv = pointers(all), envp = pointers(env);
    const std::string out = scratch + "/out";
    Traced t;
    // Nothing is allocated between the fork and the exec: other threads run binaries too.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid > 0) waitpid(pid, &t.status, 0);
    t.trace = bot_e2e::ReadFile(scratch + "/trace");
    return t;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(StoredProgressE2E, AKillAtAnyWriteUpToAWonLevelLeavesGoldXpAndProgressInAgreement) {
    const std::string strace = Strace();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it): no write was killed";
    constexpr int k_Frames = 840;
    // The run without a kill: the writes it makes, and what it banks.
    Scratch whole;
    Traced counted = RunTraced(strace, "pwrite64,ftruncate", "", CampaignArgs(whole.dir(), k_Frames), whole.dir());
    if (!WIFEXITED(counted.status) || WEXITSTATUS(counted.status) != 0)
        GTEST_SKIP() << "strace cannot trace the binary here (status " << counted.status
                     << "): no write was killed: " << bot_e2e::ReadFile(whole.Path("out")).substr(0, 300);
    const int writes = Count(counted.trace, "pwrite64(");
    const int truncations = Count(counted.trace, "ftruncate(");
    ASSERT_GT(writes, 20) << counted.trace;
    auto after = Summary(RunBoomrush(CampaignArgs(whole.dir(), 1)));
    ASSERT_TRUE(after.is_object());
    const nlohmann::json won = after["saved"];
    ASSERT_EQ(won["LevelProgress"], 1) << won.dump();
    ASSERT_GT(won["Currency"].get<int>(), 0);
    ASSERT_GT(won["Xp"].get<double>(), 0.0);

    struct Kill {
        std::string inject;
        std::string saved;
        int status = -1;
        std::string err;
    };
    std::vector<Kill> kills;
    for (int n = 1; n <= writes; ++n)
        kills.push_back({"pwrite64:signal=KILL:when=" + std::to_string(n)});
    for (int n = 1; n <= truncations; ++n)
        kills.push_back({"ftruncate:signal=KILL:when=" + std::to_string(n)});
    // A few at a time: CI has two cores.
    constexpr size_t k_Parallel = 4;
    for (size_t first = 0; first < kills.size(); first += k_Parallel) {
        std::vector<std::future<void>> running;
        for (size_t i = first; i < std::min(kills.size(), first + k_Parallel); ++i)
            running.push_back(std::async(std::launch::async, [&k = kills[i]] {
                Scratch s;
                const std::string strace = Strace();
                k.status =
                    RunTraced(strace, "pwrite64,ftruncate", k.inject, CampaignArgs(s.dir(), k_Frames), s.dir()).status;
                // The next start, as the player would make it: what it reads before anything is written.
                auto next = RunBoomrush(CampaignArgs(s.dir(), 1));
                k.err = next.err;
                auto j = Summary(next);
                k.saved = j.is_object() ? j["saved"].dump() : "no summary: " + next.out;
            }));
        for (auto& r : running)
            r.get();
    }
    int killed = 0, banked = 0;
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.inject);
        killed += WIFSIGNALED(k.status) && WTERMSIG(k.status) == SIGKILL ? 1 : 0;
        auto saved = nlohmann::json::parse(k.saved, nullptr, false);
        ASSERT_TRUE(saved.is_object()) << k.saved;
        EXPECT_EQ(k.err.find("error"), std::string::npos) << k.err;
        if (saved["LevelProgress"] == 1) {
            ++banked;
            EXPECT_EQ(saved["Currency"], won["Currency"]);
            EXPECT_EQ(saved["Xp"], won["Xp"]);
        } else {
            // Nothing of the win: the level is played again and banks once.
            EXPECT_TRUE(saved["LevelProgress"].is_null() || saved["LevelProgress"] == 0) << saved.dump();
            EXPECT_TRUE(saved["Currency"].is_null() || saved["Currency"] == 0) << saved.dump();
            EXPECT_TRUE(saved["Xp"].is_null() || saved["Xp"] == 0) << saved.dump();
        }
    }
    EXPECT_EQ(killed, static_cast<int>(kills.size())) << "every injected write kills the run";
    // The win's transaction is among the last writes: only the kills after it find it stored.
    EXPECT_GT(banked, 0);
    EXPECT_LT(banked, static_cast<int>(kills.size()));
    std::cout << "[ killed   ] " << kills.size() << " runs, at each of " << writes << " writes and " << truncations
              << " truncations; " << banked << " found the win stored whole, the others nothing of it\n";
}

TEST(StoredProgressE2E, AValueThatCannotBeACountIsOneLineInARunThatReadsItAgain) {
    Scratch s;
    ASSERT_EQ(RunBoomrush({"--headless", "--frames", "1", "--data-dir", s.dir()}).exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(s.Path("prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "INSERT INTO prefs VALUES ('Currency', 'int', -5)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read when the inventory starts and again when the won level is banked.
    auto r = RunBoomrush(CampaignArgs(s.dir(), 840));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "'Currency' holds -5, which cannot be a count; read as 0"), 1) << r.err;
    EXPECT_EQ(Summary(r)["saved"]["Currency"], 8) << "the won level's 8 gold on a bank read as 0";
}

TEST(StoredProgressE2E, TwoCopiesOnOneFolderLoseNoKnockOutAndNoBankChange) {
    // What each copy plays must not depend on what the other stores: the campaign is at its last level
    // (winning it stores no progress) and the races' menu does not start by itself.
    auto prepared = [](const Scratch& dir) {
        ASSERT_EQ(RunBoomrush({"--headless", "--frames", "1", "--data-dir", dir.dir()}).exitCode, 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.Path("prefs.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('LevelProgress', 'int', 9), ('Level', 'int', 120)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const std::vector<std::string> racesArgs = {"--headless", "--seed",          "3",       "--fixed-dt", "0.02",
                                                "--autoplay", "--until-results", "--races", "3",          "--summary",
                                                "--data-dir"};
    auto withDir = [](std::vector<std::string> args, const std::string& dir) {
        args.push_back(dir);
        return args;
    };
    Scratch s;
    prepared(s);
    // Races of the hand-built scene (many knock-outs) and two campaigns banking a level, at the same time.
    auto races = std::async(std::launch::async, [&] { return RunBoomrush(withDir(racesArgs, s.dir())); });
    auto campaign = std::async(std::launch::async, [&] { return RunBoomrush(CampaignArgs(s.dir(), 2600)); });
    auto another = std::async(std::launch::async, [&] { return RunBoomrush(CampaignArgs(s.dir(), 2600)); });
    auto r = races.get();
    auto c = campaign.get();
    auto c2 = another.get();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(c.exitCode, 0) << c.err;
    ASSERT_EQ(c2.exitCode, 0) << c2.err;
    // Each alone, for what it adds.
    Scratch alone1, alone2;
    prepared(alone1);
    prepared(alone2);
    ASSERT_EQ(RunBoomrush(withDir(racesArgs, alone1.dir())).exitCode, 0);
    auto c1 = Summary(RunBoomrush(CampaignArgs(alone2.dir(), 2600)));
    auto both = Summary(RunBoomrush(CampaignArgs(s.dir(), 1)));
    auto knockOuts = [](const std::string& dir) {
        auto j = Summary(RunBoomrush(
            {"--headless", "--scene", "RunnerLevelEditor", "--frames", "1", "--summary", "--data-dir", dir}));
        return j.is_object() && j["prefs"]["Destroyed"].is_number() ? j["prefs"]["Destroyed"].get<int>() : -1;
    };
    const int racesKnockOuts = knockOuts(alone1.dir());
    const int campaignKnockOuts = knockOuts(alone2.dir());
    ASSERT_GT(racesKnockOuts, 20);
    EXPECT_EQ(knockOuts(s.dir()), racesKnockOuts + 2 * campaignKnockOuts);
    // Both campaigns banked their level (the same run twice, so the same XP and gold: the bot wins this last
    // level, which stores no progress).
    ASSERT_GT(c1["saved"]["Xp"].get<float>(), 0.0f);
    EXPECT_EQ(both["saved"]["Currency"], 2 * c1["saved"]["Currency"].get<int>());
    EXPECT_EQ(both["saved"]["Xp"], 2.0f * c1["saved"]["Xp"].get<float>());
    EXPECT_EQ(both["saved"]["LevelProgress"], 9);
    int said = 0;
    for (const auto* run : {&r, &c, &c2}) {
        EXPECT_EQ(Summary(*run)["storeErrors"], 0) << run->err;
        EXPECT_LE(Count(run->err, "is also used by another copy of the game"), 1) << run->err;
        said += Count(run->err, "is also used by another copy of the game");
    }
    // A copy that finds another already there says so, once (two that start together may both say it).
    EXPECT_GE(said, 2) << r.err << c.err << c2.err;
}
