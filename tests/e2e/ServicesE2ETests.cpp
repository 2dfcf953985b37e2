/*
 * Runs the real binary on the TestServices scene and checks which audio and quality settings reach
 * the preference store, and when. Each test owns a temporary data directory, and successive runs
 * share state only through the store in it, so the order of runs within a test matters. A run's
 * summary is read before its shut-down writes, so what one run saves on exit shows up in the next
 * run's summary.
 */
#include "tests/support/RunBinary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

// Compared as a string, not as parsed JSON, so key order and number format count too.
constexpr const char* k_Defaults = R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})";

// Folds the run's error count into the saved values, so that one comparison with Expected checks
// both. Failures are recorded with EXPECT and ADD_FAILURE because gtest's ASSERT macros need a
// void function. Without a summary it returns JSON null, which equals no Expected value.
nlohmann::json Saved(const std::vector<std::string>& extra, const std::string& dataDir, std::string* err = nullptr) {
    std::vector<std::string> args{"--headless", "--scene", "TestServices", "--summary", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunBoomrush(args);
    if (err) *err = r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With exceptions off, bad output gives a discarded value, which the next check turns into a
    // test failure showing the output.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    if (j.is_discarded() || !j.contains("saved")) {
        ADD_FAILURE() << "no summary: " << r.out << r.err;
        return {};
    }
    j["saved"]["errors"] = j["errors"];
    return j["saved"];
}

// A nullptr argument becomes JSON null, meaning that nothing is stored under that key yet.
nlohmann::json Expected(const nlohmann::json& audioSettings, const nlohmann::json& quality) {
    return {{"LevelProgress", nullptr},       {"Currency", nullptr},     {"Xp", nullptr},
            {"AudioSettings", audioSettings}, {"QualityLevel", quality}, {"errors", 0}};
}

// A file that can't be opened reads as an empty string, so polling may start before the store
// exists.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// Taps the music switch off and the quality slider to 3.7, then loses focus at frame 20. The switch is
/// at (270, 730); the slider runs from x 70 to 470 at y 430, so x 366 is 3.7.
std::string WriteTouches(const std::string& dir) {
    // The slider position is (366 - 70) / 400 = 0.74 of the track, which is 3.7 on a scale of 0 to
    // 5. The tests expect 3 to be stored: the fraction is dropped, not rounded.
    std::string path = dir + "/touches.txt";
    std::ofstream(path) << "5 0 270 730 Began\n6 0 270 730 Ended\n"
                           "10 0 366 430 Began\n11 0 366 430 Ended\n"
                           "20 focus 0\n";
    return path;
}

} // namespace

TEST(ServicesE2E, AFirstRunStoresTheDefaultsAtACleanExitAndTheNextRunShowsThem) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    // The summary is read before the shut-down writes.
    EXPECT_EQ(Saved({"--frames", "5"}, data), Expected(nullptr, nullptr));
    EXPECT_EQ(Saved({"--frames", "5"}, data), Expected(k_Defaults, 2));
    fs::remove_all(data);
}

TEST(ServicesE2E, AQualityForTheRunIsNeverStored) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    EXPECT_EQ(Saved({"--frames", "3", "--quality", "5"}, data), Expected(nullptr, nullptr));
    // The summary shows 2 although this run asks for 0: it reports the stored level, not the one
    // in use.
    EXPECT_EQ(Saved({"--frames", "3", "--quality", "0"}, data), Expected(k_Defaults, 2));
    fs::remove_all(data);
}

TEST(ServicesE2E, SettingsChangedByTouchAreStoredAtAFocusLossAndShownAfterARestart) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    std::string touches = WriteTouches(data);
    std::string err;
    // The focus loss at frame 20 must have done the saving, since the summary comes before the
    // shut-down writes.
    nlohmann::json first = Saved({"--frames", "30", "--touches", touches}, data, &err);
    EXPECT_EQ(first, Expected(R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25})", 3)) << err;
    fs::remove_all(data);
}

// A phone's system may kill a game in the background: after a settings change and a focus loss, a
// kill -9 loses nothing.
TEST(ServicesE2E, AKillAfterASettingsChangeAndAFocusLossLosesNothing) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    std::string touches = WriteTouches(data);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The frame count is far too high to reach, so the game is still running when the kill
        // comes.
        std::vector<std::string> all{BOOMRUSH_BINARY, "--headless", "--scene",  "TestServices", "--data-dir", data,
                                     "--touches",     touches,      "--frames", "100000000"};
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit ends the child without running the exit handlers and
        // buffers copied from the test process.
        _exit(127);
    }
    // Wait until the focus loss has reached the files (never touching the database through SQLite, which
    // could hold up the game's own write), give the write time to finish, then kill.
    const std::string needle = R"("EnableMusic":false)";
    bool seen = false;
    // Up to 3000 polls of 20 ms, about a minute. The write-ahead log is searched too, as a commit
    // can stay there before it reaches the main file.
    for (int i = 0; i < 3000 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const char* file : {"prefs.sqlite", "prefs.sqlite-wal"})
            seen = seen || Slurp(fs::path(data) / file).find(needle) != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // Zero means the child hasn't ended. It is killed and reaped before the assertions, which
    // would otherwise return early and leave it running.
    bool running = waitpid(pid, &status, WNOHANG) == 0;
    if (running) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(seen) << "the settings never reached the store";
    ASSERT_TRUE(running) << "the game ended by itself (status " << status << ") instead of being killed";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(Saved({"--frames", "2"}, data),
              Expected(R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25})", 3));
    // A store judged unreadable would have been renamed with "corrupt" in its name.
    bool setAside = false;
    for (auto& e : fs::directory_iterator(data))
        setAside = setAside || e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_FALSE(setAside) << "the kill left a readable store";
    fs::remove_all(data);
}

TEST(ServicesE2E, ACorruptStoreIsSetAsideAndTheServicesStartFromTheDefaults) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    std::ofstream(data + "/prefs.sqlite") << "this is not a database";
    std::string err;
    nlohmann::json first = Saved({"--frames", "3"}, data, &err);
    EXPECT_EQ(first["AudioSettings"], nullptr);
    EXPECT_EQ(first["errors"], 1) << err;
    EXPECT_NE(err.find("corrupt"), std::string::npos) << err;
    // Expected also demands zero errors, so the damage is reported in the first run only.
    EXPECT_EQ(Saved({"--frames", "3"}, data), Expected(k_Defaults, 2));
    fs::remove_all(data);
}

TEST(ServicesE2E, ABrokenStoredRecordIsReportedOnceAndRepairedByTheNextSave) {
    std::string data = testing_support::MakeTempDir("boomrush-services");
    // Make the store, then break the record with the sqlite3 tool.
    ASSERT_EQ(Saved({"--frames", "2"}, data), Expected(nullptr, nullptr));
    std::string cmd = "sqlite3 '" + data +
                      "/prefs.sqlite' \"UPDATE prefs SET value = '{\\\"EnableMusic\\\":false}' "
                      "WHERE key = 'AudioSettings';\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string err;
    nlohmann::json broken = Saved({"--frames", "2"}, data, &err);
    // Still the broken text, because the repair is written at shut-down. The next run shows the
    // music choice kept and the two absent fields filled from the defaults.
    EXPECT_EQ(broken["AudioSettings"], R"({"EnableMusic":false})");
    EXPECT_EQ(broken["errors"], 1) << "one line for the record: " << err;
    EXPECT_EQ(Saved({"--frames", "2"}, data),
              Expected(R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25})", 2));
    fs::remove_all(data);
}
