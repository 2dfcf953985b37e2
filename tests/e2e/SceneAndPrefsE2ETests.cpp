/*
 * Runs the game binary headless on a temporary data directory and judges it from outside, by exit
 * code, error output, JSON summary and the files left behind. The scene tests vary the name given
 * to `--scene`. The preference tests put content into `prefs.sqlite` before a run and inspect the
 * file only after that run has ended, so the sqlite3 tool and the game do not have it open
 * together.
 */
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// Runs the sqlite3 tool on a database and returns what it printed.
std::string Sqlite(const std::string& db, const std::string& sql) {
    // The shell sees the SQL inside double quotes, so it may hold single-quoted literals but no
    // double quotes, dollar signs or backquotes. Joining stderr to the output means that an empty
    // result also shows the tool complained of nothing.
    std::string cmd = "sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

TEST(SceneE2E, AHandWrittenSceneLoadsAndTheSummaryListsItsRoots) {
    std::string data = testing_support::MakeTempDir("boomrush-scene");
    auto r = RunBoomrush({"--headless", "--frames", "3", "--summary", "--scene", "TestBasics", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "TestBasics");
    EXPECT_EQ(j["roots"], nlohmann::json::parse(R"(["Ground", "Runner", "Finish Line", "Hidden"])"));
    EXPECT_EQ(j["errors"], 0) << r.err;
    fs::remove_all(data);
}

TEST(SceneE2E, AMissingOrRefusedSceneIsOneLineAndAFailure) {
    std::string data = testing_support::MakeTempDir("boomrush-scene");
    const char* names[] = {"NoSuchScene", "../scenes/TestBasics", "/etc/passwd", "sub/TestBasics"};
    for (const char* name : names) {
        auto r = RunBoomrush({"--headless", "--frames", "1", "--scene", name, "--data-dir", data});
        EXPECT_NE(r.exitCode, 0) << name;
        // Codes from 128 up conventionally mean death by a signal, so a refusal must stay below
        // them.
        EXPECT_LT(r.exitCode, 128) << "crashed on " << name;
        EXPECT_EQ(r.err.rfind("boomrush: cannot load scene", 0), 0u) << r.err;
        // The first newline must also be the last character. Empty output would pass here, as npos
        // equals the wrapped size() - 1, but the prefix check above rejects it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
    }
    fs::remove_all(data);
}

TEST(PrefsE2E, StoredValuesSurviveARun) {
    std::string data = testing_support::MakeTempDir("boomrush-prefs");
    std::string db = (fs::path(data) / "prefs.sqlite").string();
    // The first run makes the store.
    ASSERT_EQ(RunBoomrush({"--headless", "--frames", "1", "--data-dir", data}).exitCode, 0);
    ASSERT_TRUE(fs::exists(db));
    EXPECT_EQ(Sqlite(db, "INSERT INTO prefs (key, type, value) VALUES ('Level', 'int', 7), "
                         "('PlayerName', 'string', 'Ana');"),
              "");
    // A second run opens the same file and leaves what is stored alone.
    ASSERT_EQ(RunBoomrush({"--headless", "--frames", "5", "--data-dir", data, "--scene", "TestBasics"}).exitCode, 0);
    EXPECT_EQ(Sqlite(db, "SELECT key, type, value FROM prefs ORDER BY key;"), "Level|int|7\nPlayerName|string|Ana\n");
    EXPECT_EQ(Sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    fs::remove_all(data);
}

TEST(PrefsE2E, ACorruptStoreIsSetAsideAndTheRunGoesOn) {
    std::string data = testing_support::MakeTempDir("boomrush-prefs");
    std::string db = (fs::path(data) / "prefs.sqlite").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // binary starts.
    std::ofstream(db) << "this is not a database";
    auto r = RunBoomrush({"--headless", "--frames", "2", "--summary", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is not a readable store"), std::string::npos) << r.err;
    int asides = 0;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
            ++asides;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "this is not a database");
        }
    EXPECT_EQ(asides, 1);
    // A count of 0 needs a working `prefs` table, so a new store must have taken the old name; a
    // missing table would print an error instead.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM prefs;"), "0\n");
    fs::remove_all(data);
}

} // namespace
