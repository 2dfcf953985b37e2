// The binary under faults of what it stores and writes: a store another process holds, a full bank
// and a stored value of the wrong type, a stored name that is not UTF-8, a full disk under a
// screenshot or a recording, and names that would break an error line.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

using bot_e2e::ExpectOneLineFailure;
using bot_e2e::ReadFile;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// Runs SQL on the store file from this process; returns the first column of the last row.
std::string Sql(sqlite3* db, const std::string& sql) {
    std::string last;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int n, char** values, char**) {
            *static_cast<std::string*>(out) = n > 0 && values[0] ? values[0] : "";
            return 0;
        },
        &last, nullptr);
    return last;
}

/// While alive, no file this process or its children write may grow past `bytes` (a full disk).
class DiskLimit {
  public:
    explicit DiskLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit l {
            bytes, m_Old.rlim_max
        };
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~DiskLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        signal(SIGXFSZ, m_OldHandler);
    }

  private:
    struct rlimit m_Old {};
    sighandler_t m_OldHandler;
};

/// The store a first run of the binary made in `s`, opened from this process with `rows` added (SQL
/// values); null, with a failure, when that cannot be done.
sqlite3* StoreWith(const Scratch& s, const std::string& rows) {
    if (RunBoomrush({"--headless", "--frames", "1", "--data-dir", s.dir()}).exitCode != 0) {
        ADD_FAILURE() << "the first run failed";
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(s.Path("prefs.sqlite").c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open the store";
        sqlite3_close(db);
        return nullptr;
    }
    Sql(db, "INSERT INTO prefs VALUES " + rows);
    return db;
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StoredDataE2E, AStoreAnotherProcessHoldsKeepsTheNameAndTotals) {
    Scratch s;
    sqlite3* db = StoreWith(s, "('PlayerName', 'string', 'Ana'), ('Destroyed', 'int', 4321), ('Level', 'int', 7)");
    ASSERT_NE(db, nullptr);
    // Another program is writing: it holds the file for the whole run.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE prefs SET value = value WHERE key = 'Level'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    auto r = RunBoomrush(bot_e2e::RaceArgs(s, {"--scene", "RunnerLevelEditor", "--frames", "5"}));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("Preference store"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("database is locked; further failures of this run are only counted"), std::string::npos)
        << r.err;
    auto j = bot_e2e::Summary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["prefs"]["PlayerName"], "Ana");
    EXPECT_EQ(j["prefs"]["Destroyed"], 4321);
    // The race start's "Level" did not reach the file, and the summary counts it.
    EXPECT_EQ(j["storeErrors"], 1);
    EXPECT_EQ(Sql(db, "SELECT value FROM prefs WHERE key = 'Level'"), "7");
    EXPECT_EQ(Sql(db, "SELECT value FROM prefs WHERE key = 'PlayerName'"), "Ana");
    EXPECT_EQ(Sql(db, "PRAGMA integrity_check"), "ok");
    sqlite3_close(db);
    for (const std::string& f : FilesIn(s.dir()))
        EXPECT_EQ(f.find("corrupt"), std::string::npos) << f;
}

TEST(StoredDataE2E, AFullBankStaysFullThroughAWonLevelAndAnUnreadableLevelIsReplacedByTheDefault) {
    Scratch s;
    sqlite3* db = StoreWith(s, "('Currency', 'int', 2147483647), ('QualityLevel', 'float', 2.5)");
    ASSERT_NE(db, nullptr);
    // The bot plays the campaign's first level to its win, and on into the second.
    auto r = RunBoomrush(bot_e2e::RaceArgs(s, {"--scene", "Boot", "--autoplay", "--frames", "1400"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "[error] Preference store " + s.Path("prefs.sqlite") +
                         ": 'QualityLevel' holds type 'float' with real 2.5, which cannot be read as an integer; "
                         "read as absent\n");
    auto j = bot_e2e::Summary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["saved"]["LevelProgress"], 1);
    EXPECT_EQ(j["flow"]["history"], (std::vector<std::string>{"SplashScreen", "MainMenu", "LevelSelectionScreen", "Hud",
                                                              "LevelCompleteScreen"}));
    EXPECT_EQ(j["flow"]["inventory"]["totalGold"], 2147483647);
    EXPECT_EQ(Sql(db, "SELECT type || ' ' || value FROM prefs WHERE key = 'Currency'"), "int 2147483647");
    EXPECT_EQ(Sql(db, "SELECT type || ' ' || value FROM prefs WHERE key = 'QualityLevel'"), "int 2")
        << "the default level in force, stored at the clean exit";
    sqlite3_close(db);
}

TEST(StoredDataE2E, ANameThatIsNotUtf8IsShownValidAndStoredAsItWas) {
    Scratch s;
    sqlite3* db = StoreWith(s, "('PlayerName', 'string', CAST(X'416EFF61C0' AS TEXT))");
    ASSERT_NE(db, nullptr);
    auto r = RunBoomrush(bot_e2e::RaceArgs(s, {"--scene", "RunnerLevelEditor", "--frames", "5"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = bot_e2e::Summary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["prefs"]["PlayerName"], "An\xEF\xBF\xBD"
                                        "a\xEF\xBF\xBD");
    EXPECT_EQ(j["storeErrors"], 0);
    EXPECT_EQ(Sql(db, "SELECT hex(value) FROM prefs WHERE key = 'PlayerName'"), "416EFF61C0");
    sqlite3_close(db);
}

TEST(StoredDataE2E, ErrorsWhileTheStartSceneLoadsReachStandardError) {
    Scratch s;
    fs::create_directories(s.Path("content/scenes"));
    fs::create_directories(s.Path("content/audio"));
    std::ofstream(s.Path("content/audio/Odd.json")) << R"({"type": "AudioClip", "preset": "no-such-preset"})";
    std::ofstream(s.Path("content/scenes/Noisy.json"))
        << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/Odd.json"}]}]})";
    setenv("BOOMRUSH_CONTENT", s.Path("content").c_str(), 1);
    auto r = RunBoomrush({"--headless", "--frames", "2", "--summary", "--scene", "Noisy", "--data-dir", s.dir()});
    unsetenv("BOOMRUSH_CONTENT");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = bot_e2e::Summary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    ASSERT_GE(j["errors"].get<int>(), 1);
    // Every error the summary counts is on standard error, one line each.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), j["errors"].get<int>()) << r.err;
    EXPECT_NE(r.err.find("no-such-preset"), std::string::npos) << r.err;
}

TEST(StoredDataE2E, ControlCharactersInNamesKeepErrorsOnOneLine) {
    Scratch s;
    auto r = RunBoomrush({"--headless", "--frames", "1", "--data-dir", s.dir(), "--scene", "Bad\nName\x1b[2J"});
    ExpectOneLineFailure(r, "scene name with a newline");
    EXPECT_NE(r.err.find("'Bad\\nName\\x1b[2J'"), std::string::npos) << r.err;
    auto t = RunBoomrush({"--headless", "--frames", "1", "--data-dir", s.dir(), "--touches", s.Path("no\nsuch")});
    ExpectOneLineFailure(t, "touches file name with a newline");
}

TEST(StoredDataE2E, TouchFilesAreBoundedLikeDataFiles) {
    Scratch s;
    // Valid lines past 16 MiB, and a file that never ends.
    std::string big = s.Path("big.txt");
    {
        std::ofstream out(big);
        std::string line = "# " + std::string(1022, 'x') + "\n";
        for (int i = 0; i < 17 * 1024; ++i)
            out << line;
    }
    for (const std::string& path : {big, std::string("/dev/zero")}) {
        auto r = RunBoomrush({"--headless", "--frames", "2", "--data-dir", s.dir(), "--touches", path});
        ExpectOneLineFailure(r, path);
        EXPECT_NE(r.err.find("'" + path + "': larger than the 16 MiB limit"), std::string::npos) << r.err;
    }
}

TEST(StoredDataE2E, AScreenshotOrRecordingThatCannotBeWrittenFailsAndLeavesNoHalfFile) {
    Scratch s;
    // A device that is always full: written directly, and the failure is the run's.
    ExpectOneLineFailure(
        RunBoomrush({"--headless", "--frames", "3", "--data-dir", s.dir(), "--screenshot", "1:/dev/full"}),
        "screenshot to /dev/full");
    ExpectOneLineFailure(RunBoomrush({"--headless", "--frames", "3", "--data-dir", s.dir(), "--record", "/dev/full"}),
                         "recording to /dev/full");

    // A full disk: neither the picture nor the recording is left half written, under its name or not.
    std::string touches = s.Path("drag.txt");
    {
        std::ofstream out(touches);
        out << "0 0 100 100 Began\n";
        for (int f = 1; f < 3000; ++f)
            out << f << " 0 " << (100 + f % 300) << ".25 " << (100 + f % 500) << ".5 Moved\n";
        out << "3000 0 10 10 Ended\n";
    }
    std::string out = s.Path("out");
    fs::create_directories(out);
    {
        DiskLimit full(40000);
        auto shot = RunBoomrush(
            {"--headless", "--frames", "3", "--data-dir", s.dir(), "--screenshot", "1:" + out + "/shot.png"});
        ExpectOneLineFailure(shot, "screenshot to a full disk");
        EXPECT_NE(shot.err.find("shot.png"), std::string::npos) << shot.err;
        auto rec = RunBoomrush({"--headless", "--frames", "3005", "--fixed-dt", "0.02", "--scene", "TestBasics",
                                "--data-dir", s.dir(), "--touches", touches, "--record", out + "/rec.txt"});
        ExpectOneLineFailure(rec, "recording to a full disk");
        EXPECT_NE(rec.err.find("rec.txt"), std::string::npos) << rec.err;
    }
    EXPECT_TRUE(FilesIn(out).empty()) << FilesIn(out).front();

    // With room, the same recording is put in place whole and replays.
    std::string rec = out + "/rec.txt";
    ASSERT_EQ(RunBoomrush({"--headless", "--frames", "3005", "--fixed-dt", "0.02", "--scene", "TestBasics",
                           "--data-dir", s.dir(), "--touches", touches, "--record", rec})
                  .exitCode,
              0);
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{"rec.txt"});
    std::string text = ReadFile(rec);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3002);
}

} // namespace
