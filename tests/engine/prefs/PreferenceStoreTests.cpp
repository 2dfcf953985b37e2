#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory and an empty, silenced log. The tests open their own stores,
// because how a store opens is often what is being checked.
class Prefs : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
        std::string tmpl = (fs::temp_directory_path() / "boomrush-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and tmpl holds the real path afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
    }
    void TearDown() override {
        Log::SetEcho(true);
        // The error_code form reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    std::string File() const { return (m_Dir / PreferenceStore::k_FileName).string(); }
    // Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened
    // gives an empty string.
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. A
    // journal that was moved aside under the same prefix is counted too.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(m_Dir))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    /// Runs `body` in a child process that ends without any clean-up, as a crash would; a failed
    /// expectation in the child fails the test.
    static void InChild(const std::function<void()>& body) {
        // The child works on a copy of the memory: it sees everything the body captures by
        // reference, but its changes to variables and to the log do not come back to the parent.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            // _exit keeps the child from running the rest of the test program and its exit
            // handlers. The exit code is the one thing that carries its expectations back.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal did not exit normally, so a crash inside the body fails the
        // test as well.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Matches any part of any logged line, for tests where the exact wording or position does not
    // matter.
    bool ErrorContains(const std::string& part) const {
        for (auto& e : Log::Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path m_Dir;
};

} // namespace

TEST_F(Prefs, StoresTypedValuesAndReadsTheWrongTypeAsAbsent) {
    PreferenceStore store(m_Dir.string());
    EXPECT_EQ(store.filePath(), File());
    EXPECT_TRUE(store.SetInt("Level", 120));
    EXPECT_TRUE(store.SetFloat("Xp", 0.1f));
    EXPECT_TRUE(store.SetString("PlayerName", "Ana \"the\" 'quick'"));
    EXPECT_EQ(store.GetInt("Level"), 120);
    EXPECT_EQ(store.GetFloat("Xp"), 0.1f);
    EXPECT_EQ(store.GetString("PlayerName"), "Ana \"the\" 'quick'");

    struct Case {
        const char* key;
        bool isInt, isFloat, isString;
    } cases[] = {{"Level", true, false, false},
                 {"Xp", false, true, false},
                 {"PlayerName", false, false, true},
                 {"Absent", false, false, false}};
    // HasKey ignores the type, so it must be true when any one of the three typed reads succeeds,
    // and false for the absent key.
    for (auto& c : cases) {
        EXPECT_EQ(store.GetInt(c.key).has_value(), c.isInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key).has_value(), c.isFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key).has_value(), c.isString) << c.key;
        EXPECT_EQ(store.HasKey(c.key), c.isInt || c.isFloat || c.isString) << c.key;
    }

    // A key changes type when it is written with another one.
    EXPECT_TRUE(store.SetString("Level", "high"));
    EXPECT_FALSE(store.GetInt("Level").has_value());
    EXPECT_TRUE(store.DeleteKey("Level"));
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_TRUE(store.DeleteKey("Level")); // deleting an absent key is fine
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("Xp"));
    // Each key asked as another type says so (once per row, however often it is asked).
    EXPECT_EQ(Log::Errors().size(), 4u);
}

namespace {
/// Runs SQL straight on a store file, as another program (or a damaged disk) would write it; returns
/// the first column of the last row.
std::string Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string last;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    char* error = nullptr;
    // Called once per row and overwrites the same string, so the last row remains; a NULL becomes
    // an empty string. Returning 0 tells SQLite to go on. It captures nothing because it must
    // convert to a plain C callback, so the string travels through the void pointer.
    auto keep = [](void* out, int n, char** values, char**) {
        *static_cast<std::string*>(out) = n > 0 && values[0] ? values[0] : "";
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), keep, &last, &error), SQLITE_OK) << (error ? error : "") << sql;
    // The message is allocated by SQLite and has to be released by it; a null pointer is accepted
    // when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
    return last;
}

/// What a read gives, as text: the value (a float to the digits that tell it apart) or "absent".
std::string ReadAs(const PreferenceStore& store, char asked, const std::string& key) {
    switch (asked) {
    case 'i': {
        auto v = store.GetInt(key);
        return v ? std::to_string(*v) : "absent";
    }
    case 'f': {
        auto v = store.GetFloat(key);
        char text[32];
        // Nine significant digits are enough to tell any two floats apart. The 0 formatted for a
        // missing value is dropped by the check on the next line.
        std::snprintf(text, sizeof text, "%.9g", v.value_or(0.0f));
        return v ? text : "absent";
    }
    default:
        return store.GetString(key).value_or("absent");
    }
}
} // namespace

TEST_F(Prefs, ARowThatDoesNotReadAsAskedIsOneErrorLineAndTheNearestValueOrAbsent) {
    // The expected log text is cut after 60 characters of the stored value: 10 of "first line",
    // the newline, 6 of "second" and 43 of the x's. The newline is shown as a backslash and an n,
    // so the excerpt is 61 characters long.
    const std::string longText = "first line\\nsecond" + std::string(60, 'x');
    // Two outcomes are told apart. A number of the right kind but out of range reads as the
    // nearest limit: 4611686018427387904 is 2 to the power 62, whose low 32 bits are zero, so
    // plain truncation would give 0, not 2147483647. A value of another kind reads as absent, even
    // 3.0 in an int row or the text '12'.
    struct Case {
        const char* label;
        const char* type;
        std::string value; // as SQL
        char asked;
        std::string read;
        std::string holds;   // on the error line
        std::string problem; // after it
    } cases[] = {
        {"an integer above 32 bits", "int", "4611686018427387904", 'i', "2147483647",
         "type 'int' with integer 4611686018427387904", "beyond the 32 bits of an integer; read as 2147483647"},
        {"one past the largest int", "int", "2147483648", 'i', "2147483647", "type 'int' with integer 2147483648",
         "beyond the 32 bits of an integer; read as 2147483647"},
        {"an integer below 32 bits", "int", "-9223372036854775808", 'i', "-2147483648",
         "type 'int' with integer -9223372036854775808", "beyond the 32 bits of an integer; read as -2147483648"},
        {"text in an int row", "int", "'12'", 'i', "absent", "type 'int' with text '12'",
         "which cannot be read as an integer; read as absent"},
        {"a blob in an int row", "int", "X'0102FF'", 'i', "absent", "type 'int' with a blob of 3 bytes",
         "which cannot be read as an integer; read as absent"},
        {"a real in an int row", "int", "3.0", 'i', "absent", "type 'int' with real 3",
         "which cannot be read as an integer; read as absent"},
        {"a float asked as an int", "float", "2.5", 'i', "absent", "type 'float' with real 2.5",
         "which cannot be read as an integer; read as absent"},
        {"a string asked as an int", "string", "'2'", 'i', "absent", "type 'string' with text '2'",
         "which cannot be read as an integer; read as absent"},
        {"an unknown type", "weird", "5", 'i', "absent", "type 'weird' with integer 5",
         "which cannot be read as an integer; read as absent"},
        {"an int asked as a float", "int", "5", 'f', "absent", "type 'int' with integer 5",
         "which cannot be read as a float; read as absent"},
        {"a real beyond a float", "float", "1e300", 'f', "3.40282347e+38", "type 'float' with real 1e+300",
         "beyond the range of a float; read as 3.4028235e+38"},
        {"a real below a float", "float", "-1e300", 'f', "-3.40282347e+38", "type 'float' with real -1e+300",
         "beyond the range of a float; read as -3.4028235e+38"},
        {"text in a float row", "float", "'0.5'", 'f', "absent", "type 'float' with text '0.5'",
         "which cannot be read as a float; read as absent"},
        {"an int asked as a string", "int", "7", 's', "absent", "type 'int' with integer 7",
         "which cannot be read as a string; read as absent"},
        {"a blob in a string row", "string", "X'00'", 's', "absent", "type 'string' with a blob of 1 bytes",
         "which cannot be read as a string; read as absent"},
        {"long text over lines", "int", "'first line' || char(10) || 'second' || '" + std::string(60, 'x') + "'", 'i',
         "absent", "type 'int' with text '" + longText.substr(0, 61) + "...'",
         "which cannot be read as an integer; read as absent"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a new directory, since 'Odd' is inserted anew every time and would
        // collide with the row of the case before.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        {
            // Lets the store create its own table and three good rows, then closes it before the
            // file is changed from outside.
            PreferenceStore made(m_Dir.string());
            made.SetInt("Level", 41);
            made.SetFloat("Xp", 0.1f);
            made.SetString("PlayerName", "Ana");
        }
        // Goes around the setters, which pair a type with a fitting value, to plant a row whose
        // type and value disagree or that has an unknown type.
        Sql(File(), "INSERT INTO prefs VALUES ('Odd', '" + std::string(c.type) + "', " + c.value + ")");
        // Captures the type column, SQLite's own storage class and the quoted value, so a change
        // from integer to real or a clamped number written back would show up.
        const std::string k_Row =
            "SELECT type || ':' || typeof(value) || ':' || quote(value) FROM prefs WHERE key = 'Odd'";
        std::string before = Sql(File(), k_Row);
        Log::Clear();
        {
            PreferenceStore store(m_Dir.string());
            EXPECT_EQ(ReadAs(store, c.asked, "Odd"), c.read);
            ASSERT_EQ(Log::Errors().size(), 1u);
            EXPECT_EQ(Log::Errors()[0], "Preference store " + File() + ": 'Odd' holds " + c.holds + ", " + c.problem);
            // Asked again (as every frame might), it is not said again; the row is still there.
            EXPECT_EQ(ReadAs(store, c.asked, "Odd"), c.read);
            EXPECT_EQ(Log::Errors().size(), 1u);
            EXPECT_TRUE(store.HasKey("Odd"));
            // TypeOf gives the stored type name as it is, even one such as 'weird' that no getter
            // reads, and adds no log line.
            EXPECT_EQ(store.TypeOf("Odd"), c.type);
            // The readable neighbours read exactly as they were written.
            EXPECT_EQ(store.GetInt("Level"), 41);
            EXPECT_EQ(store.GetFloat("Xp"), 0.1f);
            EXPECT_EQ(store.GetString("PlayerName"), "Ana");
            EXPECT_EQ(Log::Errors().size(), 1u);
        }
        EXPECT_EQ(Sql(File(), k_Row), before) << "reading writes nothing";
    }
}

TEST_F(Prefs, ARowThatChangesIsReportedAgain) {
    // Without a directory the store lives in memory, which is why the message expected below has
    // no file path in it.
    PreferenceStore store;
    store.SetString("Currency", "lots");
    EXPECT_EQ(store.GetInt("Currency"), std::nullopt);
    // Writing the key again makes the next bad read worth reporting, although the type is the same
    // as before. Of the three GetInt calls, the first two log a line and the third, on an
    // unchanged row, does not.
    store.SetString("Currency", "more");
    EXPECT_EQ(store.GetInt("Currency"), std::nullopt);
    EXPECT_EQ(store.GetInt("Currency"), std::nullopt);
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_EQ(Log::Errors()[1],
              "Preference store: 'Currency' holds type 'string' with text 'more', which cannot be read "
              "as an integer; read as absent");
    EXPECT_EQ(store.TypeOf("Absent"), std::nullopt);
    EXPECT_EQ(Log::Errors().size(), 2u);
}

TEST_F(Prefs, KeysAndValuesAreDataNotSql) {
    PreferenceStore store(m_Dir.string());
    // Pasted into an INSERT, this text would close the value list and drop the table. It is used
    // as both key and value so that both paths are covered.
    std::string evil = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(store.SetString(evil, evil));
    // The empty string is a key like any other.
    EXPECT_TRUE(store.SetInt("", -7));
    // The explicit length is needed because a string built from the bare literal would end at the
    // null byte. The same holds inside the store: the value must come back with all three bytes.
    std::string withNul("a\0b", 3);
    EXPECT_TRUE(store.SetString("nul", withNul));
    EXPECT_EQ(store.GetString(evil), evil);
    EXPECT_EQ(store.GetInt(""), -7);
    EXPECT_EQ(store.GetString("nul"), withNul);
}

TEST_F(Prefs, ExtremeNumbersSurvive) {
    PreferenceStore store(m_Dir.string());
    int ints[] = {INT32_MIN, -1, 0, INT32_MAX};
    // Includes the smallest subnormal float and the largest finite one. SQLite keeps reals as
    // doubles, which hold every float exactly, so equality is the right comparison.
    float floats[] = {-0.0f, 1e-45f, 3.4028235e38f, 0.2f, -123.456f};
    for (int i : ints) {
        store.SetInt("i", i);
        EXPECT_EQ(store.GetInt("i"), i);
    }
    for (float f : floats) {
        store.SetFloat("f", f);
        EXPECT_EQ(store.GetFloat("f"), f);
    }
}

TEST_F(Prefs, ValuesWrittenByOneProcessAreReadByTheNext) {
    InChild([&] {
        PreferenceStore store(m_Dir.string());
        store.SetInt("Level", 3);
        store.SetFloat("Xp", 1120.5f);
        store.SetString("PlayerName", "Bo");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        // No close, no destructor: every write must already be on disk.
    });
    // Opened only after the child has been waited for, so these values can have come only through
    // the file, not through memory.
    PreferenceStore store(m_Dir.string());
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetFloat("Xp"), 1120.5f);
    EXPECT_EQ(store.GetString("PlayerName"), "Bo");
    EXPECT_FALSE(store.HasKey("Gone"));
    // An empty path means the file left by the child was accepted as it was, not moved away as
    // damaged.
    EXPECT_TRUE(store.setAsidePath().empty());
}

TEST_F(Prefs, AnUnreadableFileIsSetAsideAndReplaced) {
    // Each case makes a different kind of damage: not SQLite at all, a sound database with the
    // wrong columns, missing pages, and an index that disagrees with its table. The store must
    // reach the same result for each.
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
        // SQLite itself handles a journal next to an SQLite file; next to a foreign file it is kept.
        bool journalKept = false;
    } cases[] = {
        {"garbage", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(5000, 'x'); }, true},
        {"foreign table",
         [](const std::string& f) {
             // This is a valid database with a table of the expected name, so neither opening it
             // nor finding the table is enough; its columns have to be looked at.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        {"truncated database",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE t (a); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                          "WHERE x < 2000) INSERT INTO t SELECT randomblob(100) FROM c;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // Two thousand rows of 100 bytes fill far more than three pages. Cutting at 12388
             // bytes keeps the header and three pages of 4096, plus a fragment of 100 bytes, so
             // the file still looks like a database at first.
             fs::resize_file(f, 3 * 4096 + 100);
         }},
        // Found by fuzzing: its pages read, but the key index does not match the table.
        {"index out of step with its table",
         [](const std::string& f) { fs::copy_file(BOOMRUSH_TEST_DATA "/prefs/IndexOutOfStep.sqlite", f); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left, because the number of set-aside files is compared
        // exactly below.
        for (auto& p : SetAsideFiles())
            fs::remove(p);
        fs::remove(File());
        c.make(File());
        // A leftover journal must not be applied to the new store. Beside the garbage file it is
        // moved aside as well, giving two files; in the other cases one is expected.
        std::ofstream(File() + "-journal") << "stale";
        std::string before = Slurp(File());
        Log::Clear();
        PreferenceStore store(m_Dir.string());
        ASSERT_EQ(SetAsideFiles().size(), c.journalKept ? 2u : 1u);
        EXPECT_EQ(Slurp(store.setAsidePath()), before); // nothing of the old file is lost
        EXPECT_TRUE(ErrorContains("is not a readable store")) << c.label;
        EXPECT_TRUE(ErrorContains(store.setAsidePath()));
        EXPECT_EQ(store.filePath(), File());
        EXPECT_FALSE(store.HasKey("anything"));
        EXPECT_TRUE(store.SetInt("Level", 2));
        // Opened while the first store is still open. It must find the replacement file readable
        // and must not set it aside a second time.
        PreferenceStore again(m_Dir.string());
        EXPECT_EQ(again.GetInt("Level"), 2);
        EXPECT_TRUE(again.setAsidePath().empty());
    }
}

TEST_F(Prefs, AnEmptyFileIsAnEmptyStore) {
    // SQLite treats a file of zero bytes as a new database, so it must not be handled as damage.
    std::ofstream(File()).close();
    PreferenceStore store(m_Dir.string());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(store.SetInt("a", 1));
}

TEST_F(Prefs, EmptyUntilAnythingIsStoredAndAgainOnceEverythingIsDeleted) {
    {
        PreferenceStore store(m_Dir.string());
        EXPECT_TRUE(store.IsEmpty());
        EXPECT_TRUE(store.SetString("PlayerName", ""));
        EXPECT_FALSE(store.IsEmpty()) << "an empty text is still something stored";
    }
    // A second store on the same directory shows that emptiness is judged from the file's
    // contents, not from what this object has written. Deleting the last key and deleting
    // everything must both lead back to empty.
    PreferenceStore next(m_Dir.string());
    EXPECT_FALSE(next.IsEmpty()) << "the next launch sees it";
    EXPECT_TRUE(next.DeleteKey("PlayerName"));
    EXPECT_TRUE(next.IsEmpty());
    EXPECT_TRUE(next.SetInt("Level", 1));
    EXPECT_TRUE(next.DeleteAll());
    EXPECT_TRUE(next.IsEmpty());
}

TEST_F(Prefs, AnUnusableDirectoryFallsBackToMemoryAndSaysSo) {
    // A path below a regular file cannot be created whatever the user's permissions are, so this
    // fails reliably even when run as root.
    std::ofstream(m_Dir / "blocker") << "a file, not a directory";
    PreferenceStore store((m_Dir / "blocker" / "sub").string());
    EXPECT_TRUE(store.filePath().empty());
    EXPECT_TRUE(ErrorContains("kept in memory for this run only"));
    // The value is kept for the run, but it did not reach a file: the write says so and is counted.
    EXPECT_FALSE(store.SetInt("a", 5));
    EXPECT_EQ(store.GetInt("a"), 5);
    EXPECT_EQ(store.lostWrites(), 1);
    // The line logged at opening already says that values stay in memory, so the failed write adds
    // to the count but not to the log.
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST_F(Prefs, DefaultDataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because changing the environment may invalidate the pointer that getenv
    // returned.
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), "/tmp/xdg/boomrush");
    unsetenv("XDG_DATA_HOME");
    // Without the variable the path is built from HOME, which must be set for this test to run.
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), std::string(std::getenv("HOME")) + "/.local/share/boomrush");
    // If the variable was unset at the start, the call to unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST_F(Prefs, PlayerPrefsUseTheWorldsStore) {
    {
        World world;
        // A key that was never written gives the caller's default, and a zero when none is passed,
        // as for Xp below.
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "Player"), "Player");
        EXPECT_EQ(PlayerPrefs::GetFloat("Xp"), 0.0f);
        PlayerPrefs::SetInt("Level", 120);
        PlayerPrefs::SetFloat("Xp", 2.5f);
        PlayerPrefs::SetString("PlayerName", "Ana");
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 120);
        EXPECT_EQ(PlayerPrefs::GetFloat("Xp"), 2.5f);
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ana");
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 9), 9); // wrong type reads as the default
        EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
        PlayerPrefs::DeleteKey("Level");
        EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("Xp"));
        world.AddSystem<PreferenceStore>(m_Dir.string());
    }
    {
        // Each world starts with a fresh in-memory store unless one is opened on a directory.
        World world;
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
    }
    // Both worlds have been destroyed here, so the call has no store to go to: it returns the
    // default and logs an error instead of crashing.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 4), 4);
    EXPECT_TRUE(ErrorContains("there is no world"));
}

namespace {
/// A system that touches the preferences from inside the frame, as a UI click handler does.
class PrefsTouchingSystem : public EngineSystem {
  public:
    // Reads and writes in one step, so the stored number equals the number of frames run.
    void BeginFrame(World&) override { PlayerPrefs::SetInt("Music", PlayerPrefs::GetInt("Music", 0) + 1); }
};
} // namespace

TEST_F(Prefs, TheFirstUseMayComeFromInsideAFrame) {
    // Nothing touches the preferences before the first RunFrame, so their store has to become
    // usable while the world is in the middle of running its systems. Two frames take the value
    // from 0 to 1 to 2.
    World world;
    world.AddSystem<PrefsTouchingSystem>();
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 2);
}

namespace {

/// Another process that opens the store file and holds a lock on it until told to let go.
class LockHolder {
  public:
    /// `sql` runs in the other process and is left open: "BEGIN IMMEDIATE" (a writer mid-way, the
    /// values still readable) or "BEGIN EXCLUSIVE" (nobody else may even read in rollback mode).
    LockHolder(const std::string& file, const std::string& sql) {
        // Two pipes make the hand-over exact without sleeping: the child reports over the first
        // that it holds the lock, and waits on the second until the parent is done.
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            // Closing the child's copy of the write end matters: while any copy is open, the read
            // below would not see the end of the pipe and the child would wait forever.
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            // Answers 'y' only when opening, the given SQL and an update all succeed. The update
            // sets a value to itself and is not committed, so the lock is held in real use while
            // the stored values stay the same.
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                              sqlite3_exec(db, "UPDATE prefs SET value = value WHERE key = 'Level'", nullptr, nullptr,
                                           nullptr) == SQLITE_OK
                          ? 'y'
                          : 'n';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(release[0], &c, 1); // returns when the parent closes its end
            // The end of the process releases its file locks.
            _exit(0);
        }
        // The parent drops the ends it does not use. With the child's write end closed here, the
        // read below returns even if the child dies before it answers.
        close(ready[1]);
        close(release[0]);
        m_Release = release[1];
        char c = 'n';
        // Blocks until the child has answered, so a test that sees locked() as true knows the lock
        // is already in place. A failed pipe or fork also leaves it false.
        m_Locked = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool locked() const { return m_Locked; }
    void Release() {
        // Makes a second call harmless, which is needed because the destructor calls it too, and
        // covers an object whose child was never started.
        if (m_Pid <= 0) return;
        close(m_Release);
        // Waiting for the child to be gone means the lock is gone as well when this returns.
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

  private:
    pid_t m_Pid = -1;
    int m_Release = -1;
    bool m_Locked = false;
};

/// Makes a store file the way an older version did: the rollback journal, three values.
void MakeOldStore(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The journal mode is left at SQLite's default. In write-ahead mode an exclusive transaction
    // would not shut readers out, so the unreadable case of the lock test depends on this.
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES ('PlayerName', 'string', 'Ana'), ('Destroyed', 'int', 4321), "
                 "('Level', 'int', 7);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

TEST_F(Prefs, AStoreAnotherProcessHoldsIsNeverSetAsideAndKeepsItsValues) {
    struct Case {
        const char* lock;
        bool readable;
    } cases[] = {{"BEGIN IMMEDIATE", true}, {"BEGIN EXCLUSIVE", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.lock);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        MakeOldStore(File());
        std::string before = Slurp(File());
        Log::Clear();
        {
            // Declared before the store, so it is destroyed after it: the lock lasts for the whole
            // life of the store.
            LockHolder other(File(), c.lock);
            ASSERT_TRUE(other.locked());
            PreferenceStore store(m_Dir.string());
            EXPECT_TRUE(SetAsideFiles().empty());
            EXPECT_TRUE(store.setAsidePath().empty());
            ASSERT_EQ(Log::Errors().size(), 1u);
            EXPECT_TRUE(ErrorContains("in use by another process")) << Log::Errors()[0];
            EXPECT_TRUE(ErrorContains("left as it is"));
            EXPECT_EQ(store.GetString("PlayerName").value_or("none"), c.readable ? "Ana" : "none");
            EXPECT_EQ(store.GetInt("Destroyed").value_or(-1), c.readable ? 4321 : -1);
            // The run goes on in memory; what it changes is counted, not written over the file.
            EXPECT_FALSE(store.SetInt("Destroyed", 1));
            EXPECT_EQ(store.GetInt("Destroyed"), 1);
            EXPECT_EQ(store.lostWrites(), 1);
            EXPECT_EQ(Log::Errors().size(), 1u);
        }
        EXPECT_EQ(Slurp(File()), before);
        PreferenceStore later(m_Dir.string());
        EXPECT_EQ(later.GetString("PlayerName"), "Ana");
        EXPECT_EQ(later.GetInt("Destroyed"), 4321);
        EXPECT_EQ(later.GetInt("Level"), 7);
        EXPECT_TRUE(SetAsideFiles().empty());
    }
}

// A file whose header asks for a newer writer (write version 3) opens, and SQLite reads it, but refuses
// every write without an error at open. The run goes on from a copy of its values; what it changes reads
// back as changed; the file keeps its bytes.
TEST_F(Prefs, AFileSqliteMayOnlyReadKeepsItsValuesAndTheRunsChanges) {
    {
        PreferenceStore store(m_Dir.string());
        store.SetInt("Level", 7);
        store.SetString("PlayerName", "Ana");
    }
    {
        // Opening for both input and output keeps the existing bytes; output alone would empty the
        // file. The store above is closed first, so nothing else is using the file.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of the SQLite header is the write version. The read version in the byte after it
        // is not touched, so the file stays readable.
        f.seekp(18);
        f.put(3);
    }
    const std::string before = Slurp(File());
    {
        PreferenceStore store(m_Dir.string());
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_TRUE(ErrorContains("cannot be written")) << Log::Errors()[0];
        EXPECT_TRUE(ErrorContains("kept in memory only")) << Log::Errors()[0];
        EXPECT_EQ(store.GetInt("Level"), 7);
        EXPECT_EQ(store.GetString("PlayerName"), "Ana");
        // False means the change did not reach the file, not that it was refused: the next line
        // reads 121 back from memory.
        EXPECT_FALSE(store.SetInt("Level", 121));
        EXPECT_EQ(store.GetInt("Level"), 121);
        EXPECT_EQ(store.lostWrites(), 1);
        EXPECT_TRUE(store.setAsidePath().empty());
    }
    EXPECT_EQ(Slurp(File()), before);
}

TEST_F(Prefs, AFullDiskIsNotCorruption) {
    // The limit applies to the whole process and could not be trusted to stay within one test, so
    // it is set in a child.
    InChild([&] {
        // No file may grow at all: the empty store that opening creates cannot get its table.
        signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, writing past the limit comes back to SQLite as an ordinary
        // error. Left at its default, the signal would end the child.
        struct rlimit none {
            0, 0
        };
        setrlimit(RLIMIT_FSIZE, &none);
        PreferenceStore store(m_Dir.string());
        EXPECT_EQ(Log::Errors().size(), 1u);
        EXPECT_TRUE(ErrorContains("kept in memory for this run only"));
        EXPECT_FALSE(ErrorContains("not a readable store"));
        EXPECT_TRUE(store.setAsidePath().empty());
        // Nothing is left behind: no empty store, no empty file set aside.
        EXPECT_TRUE(fs::is_empty(m_Dir));
        // After a failed opening the store must still work for the run: the write reports failure,
        // and the value reads back.
        EXPECT_FALSE(store.SetInt("Level", 3));
        EXPECT_EQ(store.GetInt("Level"), 3);
    });
}

TEST_F(Prefs, FailingWritesAreReportedOnceAndCounted) {
    {
        // Puts a good value on disk first, so that the test can show at the end that the failing
        // writes did not harm it.
        PreferenceStore store(m_Dir.string());
        store.SetString("PlayerName", "Ana");
    }
    InChild([&] {
        // Opened before the limit is set, so the failures hit a working store and not its opening.
        PreferenceStore store(m_Dir.string());
        ASSERT_TRUE(Log::Errors().empty());
        // From here on the disk is full: no file may grow past what it has.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is per file, not for the directory. Taking the largest size lets existing
        // files keep what they have, though smaller ones may still grow up to it.
        uintmax_t largest = 0;
        for (auto& e : fs::directory_iterator(m_Dir))
            largest = std::max(largest, fs::file_size(e.path()));
        struct rlimit full {
            largest, largest
        };
        setrlimit(RLIMIT_FSIZE, &full);
        int failed = 0;
        for (int i = 0; i < 40; ++i)
            failed += store.SetInt("Destroyed", i) ? 0 : 1;
        // Not all 40 writes have to fail, because the first few may fit below the limit. The exact
        // number is compared with lostWrites on the next line.
        EXPECT_GE(failed, 30);
        EXPECT_EQ(store.lostWrites(), failed);
        EXPECT_EQ(Log::Errors().size(), 1u);
        EXPECT_TRUE(ErrorContains("further failures of this run are only counted"));
        EXPECT_EQ(store.GetString("PlayerName"), "Ana");
        EXPECT_TRUE(SetAsideFiles().empty());
    });
    // Opened in the parent, which has no limit, to show that the failed writes left a sound file
    // with its earlier value.
    PreferenceStore again(m_Dir.string());
    EXPECT_EQ(again.GetString("PlayerName"), "Ana");
    EXPECT_TRUE(again.setAsidePath().empty());
}

namespace {

/// Wraps the default file system of SQLite and counts the syncs asked of it.
struct SyncCounter {
    static inline sqlite3_vfs* s_Base = nullptr;
    static inline int s_Syncs = 0;
    // Static because SQLite keeps the registered pointer and does not copy the structure.
    static inline sqlite3_vfs s_Vfs{};
    static inline sqlite3_io_methods s_Methods{};
    /// Our file object: the method table, then the real file object right behind it.
    static constexpr size_t k_Head = 16;
    // Steps from the object SQLite holds to the one the real file system works on. Every forwarded
    // call has to go through it, since the real methods expect their own layout.
    static sqlite3_file* Real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + k_Head);
    }

    static void Install() {
        // After the first call the default file system is this wrapper; installing again would
        // make it its own base, and opening a file would call itself without end.
        if (s_Base) return;
        s_Base = sqlite3_vfs_find(nullptr);
        // Copying the original carries over the operations that take no open file, such as
        // deleting; only opening is replaced.
        s_Vfs = *s_Base;
        s_Vfs.zName = "sync-counter";
        // SQLite allocates this many bytes for each file, so it must cover both the head and the
        // real object behind it.
        s_Vfs.szOsFile = static_cast<int>(k_Head) + s_Base->szOsFile;
        s_Vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
            // Opens the real file in the space behind the head. The shared method table is built
            // once, from the first file opened. On failure the outer method pointer is null, which
            // tells SQLite that there is nothing to close.
            int rc = s_Base->xOpen(s_Base, name, Real(f), flags, out);
            if (rc == SQLITE_OK && !s_Methods.xRead) Wrap(Real(f)->pMethods);
            // Each call goes to the real file's own methods (journals have other ones than databases).
            f->pMethods = rc == SQLITE_OK && Real(f)->pMethods ? &s_Methods : nullptr;
            return rc;
        };
        // The 1 makes this the default, so stores use it without knowing. It stays in force for
        // the rest of the test process.
        sqlite3_vfs_register(&s_Vfs, 1);
    }
    static void Wrap(const sqlite3_io_methods* m) {
        // Starts from a copy to keep the version number, then replaces each method: one left as
        // copied would be handed the outer object in place of the real one.
        s_Methods = *m;
        s_Methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        s_Methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        s_Methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        s_Methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
        // The one method that does more than forward. It counts the request and still passes it
        // on, so behaviour on disk is unchanged.
        s_Methods.xSync = [](sqlite3_file* f, int flags) {
            ++s_Syncs;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        s_Methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        s_Methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        s_Methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        s_Methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        s_Methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        s_Methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        s_Methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        // SQLite uses the shared-memory calls for the index of a write-ahead log, which
        // connections to one file have in common, so these must reach the real file too.
        s_Methods.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p);
        };
        s_Methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
        };
        s_Methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        s_Methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        s_Methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        s_Methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
    }
};

} // namespace

TEST_F(Prefs, AWriteDoesNotWaitForTheDiskAndAKillLosesNoneOfThem) {
    // Has to come before the stores below are opened, since a file already open keeps its original
    // methods and would not be counted.
    SyncCounter::Install();
    {
        PreferenceStore store(m_Dir.string());
        // Opening a store and its first write may sync; the counter is set to zero after them so
        // that only the writes that follow are measured.
        store.SetInt("Level", 120);
        // The knock-outs of a whole race: committed when each call returns, without a single sync.
        SyncCounter::s_Syncs = 0;
        for (int i = 1; i <= 120; ++i)
            ASSERT_TRUE(store.SetInt("Destroyed", i));
        store.SetString("PlayerName", "Ana");
        // Covers 121 writes, 120 numbers and one name. Without a sync the data rests with the
        // operating system, which is enough to outlive the process, though not a loss of power.
        EXPECT_EQ(SyncCounter::s_Syncs, 0);
        // Another connection sees every one of them at once.
        PreferenceStore reader(m_Dir.string());
        EXPECT_EQ(reader.GetInt("Destroyed"), 120);
    }

    // A process killed at any moment keeps every write whose call had returned.
    int last = testing_support::KillAfterReport(
        [&](const std::function<void(int)>& report) {
            // The child reports a number only after SetInt has returned for it, so each reported
            // number is a promise that this value is already stored.
            PreferenceStore store(m_Dir.string());
            for (int i = 1; i < 1000000; ++i) {
                store.SetInt("Destroyed", i);
                report(i);
            }
        },
        300);
    // Confirms that the child was stopped at the intended report and did not end early for another
    // reason.
    ASSERT_EQ(last, 300);
    PreferenceStore after(m_Dir.string());
    EXPECT_TRUE(after.setAsidePath().empty());
    // A missing value becomes -1 and fails the comparison below. The earlier part left 120 under
    // this key, so 300 or more can only come from the killed child.
    int stored = after.GetInt("Destroyed").value_or(-1);
    // The child may have committed more before the signal arrived, never fewer.
    EXPECT_GE(stored, last);
    EXPECT_EQ(after.GetString("PlayerName"), "Ana");
    // Recovering from the kill must be silent: the store opens as usual, with no error line.
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(Prefs, ATransactionStoresAllOfItsWritesOrNone) {
    {
        PreferenceStore store(m_Dir.string());
        store.SetInt("Currency", 5);
        EXPECT_TRUE(store.Transact([&] {
            store.SetInt("Currency", *store.GetInt("Currency") + 10);
            store.SetFloat("Xp", 2.5f);
            store.SetInt("LevelProgress", 1);
        }));
        EXPECT_EQ(store.lostWrites(), 0);
    }
    InChild([&] {
        PreferenceStore store(m_Dir.string());
        // From here on the disk is full: the transaction's log frames cannot be written.
        signal(SIGXFSZ, SIG_IGN);
        uintmax_t largest = 0;
        for (auto& e : fs::directory_iterator(m_Dir))
            largest = std::max(largest, fs::file_size(e.path()));
        struct rlimit full {
            largest, largest
        };
        setrlimit(RLIMIT_FSIZE, &full);
        std::string big(64 * 1024, 'x');
        EXPECT_FALSE(store.Transact([&] {
            store.SetInt("Currency", 99);
            store.SetString("Big", big);
            store.SetInt("LevelProgress", 2);
        }));
        EXPECT_EQ(store.lostWrites(), 3);
        EXPECT_EQ(Log::Errors().size(), 1u);
        // Rolled back: not even the first write reads back.
        EXPECT_EQ(store.GetInt("Currency"), 15);
        EXPECT_EQ(store.GetInt("LevelProgress"), 1);
    });
    PreferenceStore again(m_Dir.string());
    EXPECT_EQ(again.GetInt("Currency"), 15);
    EXPECT_EQ(again.GetFloat("Xp"), 2.5f);
    EXPECT_EQ(again.GetInt("LevelProgress"), 1);
    EXPECT_FALSE(again.HasKey("Big"));
}

TEST_F(Prefs, APrefsTableOfAnotherShapeIsSetAside) {
    // Two of the three statements prepare on it; the one that does not decides.
    for (const char* shape : {"CREATE TABLE prefs (key TEXT PRIMARY KEY, value)", "CREATE TABLE prefs (key, type)"}) {
        SCOPED_TRACE(shape);
        for (auto& e : fs::directory_iterator(m_Dir))
            fs::remove(e.path());
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, shape, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        Log::Clear();
        PreferenceStore store(m_Dir.string());
        EXPECT_EQ(SetAsideFiles().size(), 1u);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_TRUE(ErrorContains("is not a readable store (not a preference store: ")) << Log::Errors()[0];
        EXPECT_TRUE(store.SetInt("Level", 2));
        EXPECT_EQ(store.lostWrites(), 0);
    }
}

TEST_F(Prefs, AFullDiskAtOpenStillReadsTheStoredValues) {
    {
        PreferenceStore store(m_Dir.string());
        store.SetInt("Destroyed", 24);
    }
    ASSERT_FALSE(fs::exists(File() + "-shm"));
    InChild([&] {
        // No file may grow at all: not even the log's index can be made.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit none {
            0, 0
        };
        setrlimit(RLIMIT_FSIZE, &none);
        PreferenceStore store(m_Dir.string());
        EXPECT_EQ(store.GetInt("Destroyed"), 24);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_TRUE(ErrorContains("cannot be written")) << Log::Errors()[0];
        EXPECT_TRUE(ErrorContains("its values are used")) << Log::Errors()[0];
        EXPECT_FALSE(store.SetInt("Destroyed", 25));
        EXPECT_EQ(store.GetInt("Destroyed"), 25);
    });
    PreferenceStore again(m_Dir.string());
    EXPECT_EQ(again.GetInt("Destroyed"), 24);
    EXPECT_TRUE(again.setAsidePath().empty());
}

TEST_F(Prefs, AfterARunOnAFileItMayOnlyReadAWritableRunStillWrites) {
    {
        PreferenceStore store(m_Dir.string());
        store.SetInt("Destroyed", 3);
    }
    InChild([&] {
        // Not as root, who may write any file: the store's folder and file belong to another user.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(m_Dir.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(File().c_str(), 65534, 65534), 0);
            ASSERT_EQ(setgid(65534), 0);
            ASSERT_EQ(setuid(65534), 0);
        }
        fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        {
            PreferenceStore store(m_Dir.string());
            EXPECT_EQ(store.GetInt("Destroyed"), 3);
            EXPECT_TRUE(ErrorContains("cannot be written")) << (Log::Errors().empty() ? "" : Log::Errors()[0]);
        }
        EXPECT_FALSE(fs::exists(File() + "-shm")) << "an index with the file's read-only mode";
        EXPECT_FALSE(fs::exists(File() + "-wal"));
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        Log::Clear();
        PreferenceStore store(m_Dir.string());
        EXPECT_TRUE(store.SetInt("Destroyed", 4));
        EXPECT_EQ(store.lostWrites(), 0);
        EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
    });
}

TEST_F(Prefs, ALogDamagedAfterAKillIsOneLineAndACopyIsSetAside) {
    // Two of the committed writes of a killed run are in the log only.
    InChild([&] {
        PreferenceStore store(m_Dir.string());
        for (int i = 1; i <= 6; ++i)
            store.SetInt("Destroyed", i);
        store.SetString("PlayerName", "Ana");
        _exit(0); // as killed: the store is not closed, so the log is not folded into the file
    });
    ASSERT_GT(fs::file_size(File() + "-wal"), 32u + 3 * (24 + 4096));
    {
        // Two bytes inside the page of the second frame.
        std::fstream f(File() + "-wal", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32 + (24 + 4096) + 24 + 100);
        f.put('\x5a');
        f.put('\xa5');
    }
    const std::string log = Slurp(File() + "-wal");
    Log::Clear();
    PreferenceStore store(m_Dir.string());
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("the write-ahead log is damaged at frame 2 of ")) << Log::Errors()[0];
    std::vector<fs::path> aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::sort(aside.begin(), aside.end());
    EXPECT_TRUE(Slurp(aside[1]) == log) << "the damaged log, as it was: " << aside[1];
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
    EXPECT_TRUE(ErrorContains("is kept as " + aside[0].string())) << Log::Errors()[0];
    // Only what the log holds before the damage is read (the new table's own frames end at frame 2, so
    // none of the values); the store goes on.
    EXPECT_EQ(store.GetInt("Destroyed"), std::nullopt);
    EXPECT_EQ(store.GetString("PlayerName"), std::nullopt);
    EXPECT_TRUE(store.SetInt("Destroyed", 2));
}

TEST_F(Prefs, ALogTornByAKillIsNoDamage) {
    InChild([&] {
        PreferenceStore store(m_Dir.string());
        for (int i = 1; i <= 3; ++i)
            store.SetInt("Destroyed", i);
        _exit(0); // as killed
    });
    // The last frame written only in part, as a kill inside the write leaves it.
    fs::resize_file(File() + "-wal", fs::file_size(File() + "-wal") - 1000);
    Log::Clear();
    PreferenceStore store(m_Dir.string());
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
    EXPECT_EQ(store.GetInt("Destroyed"), 2);
    EXPECT_TRUE(SetAsideFiles().empty());
}
