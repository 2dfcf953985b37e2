#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Prefs : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
        std::string tmpl = (fs::temp_directory_path() / "boomrush-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
    }
    void TearDown() override {
        Log::SetEcho(true);
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    std::string File() const { return (m_Dir / PreferenceStore::k_FileName).string(); }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(m_Dir))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    /// Runs `body` in a child process that ends without any clean-up, as a crash would.
    static void InChild(const std::function<void()>& body) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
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
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(Prefs, KeysAndValuesAreDataNotSql) {
    PreferenceStore store(m_Dir.string());
    std::string evil = "x'); DROP TABLE prefs; --";
    EXPECT_TRUE(store.SetString(evil, evil));
    EXPECT_TRUE(store.SetInt("", -7));
    std::string withNul("a\0b", 3);
    EXPECT_TRUE(store.SetString("nul", withNul));
    EXPECT_EQ(store.GetString(evil), evil);
    EXPECT_EQ(store.GetInt(""), -7);
    EXPECT_EQ(store.GetString("nul"), withNul);
}

TEST_F(Prefs, ExtremeNumbersSurvive) {
    PreferenceStore store(m_Dir.string());
    int ints[] = {INT32_MIN, -1, 0, INT32_MAX};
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
    PreferenceStore store(m_Dir.string());
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetFloat("Xp"), 1120.5f);
    EXPECT_EQ(store.GetString("PlayerName"), "Bo");
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_TRUE(store.setAsidePath().empty());
}

TEST_F(Prefs, AnUnreadableFileIsSetAsideAndReplaced) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
        // SQLite itself handles a journal next to an SQLite file; next to a foreign file it is kept.
        bool journalKept = false;
    } cases[] = {
        {"garbage", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(5000, 'x'); }, true},
        {"foreign table",
         [](const std::string& f) {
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
             fs::resize_file(f, 3 * 4096 + 100);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (auto& p : SetAsideFiles())
            fs::remove(p);
        fs::remove(File());
        c.make(File());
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
        PreferenceStore again(m_Dir.string());
        EXPECT_EQ(again.GetInt("Level"), 2);
        EXPECT_TRUE(again.setAsidePath().empty());
    }
}

TEST_F(Prefs, AnEmptyFileIsAnEmptyStore) {
    std::ofstream(File()).close();
    PreferenceStore store(m_Dir.string());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(store.SetInt("a", 1));
}

TEST_F(Prefs, AnUnusableDirectoryFallsBackToMemoryAndSaysSo) {
    std::ofstream(m_Dir / "blocker") << "a file, not a directory";
    PreferenceStore store((m_Dir / "blocker" / "sub").string());
    EXPECT_TRUE(store.filePath().empty());
    EXPECT_TRUE(ErrorContains("kept in memory for this run only"));
    EXPECT_TRUE(store.SetInt("a", 5));
    EXPECT_EQ(store.GetInt("a"), 5);
}

TEST_F(Prefs, DefaultDataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), "/tmp/xdg/boomrush");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), std::string(std::getenv("HOME")) + "/.local/share/boomrush");
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST_F(Prefs, PlayerPrefsUseTheWorldsStore) {
    {
        World world;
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
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 4), 4);
    EXPECT_TRUE(ErrorContains("there is no world"));
}

namespace {
/// A system that touches the preferences from inside the frame, as a UI click handler does.
class PrefsTouchingSystem : public EngineSystem {
  public:
    void BeginFrame(World&) override { PlayerPrefs::SetInt("Music", PlayerPrefs::GetInt("Music", 0) + 1); }
};
} // namespace

TEST_F(Prefs, TheFirstUseMayComeFromInsideAFrame) {
    World world;
    world.AddSystem<PrefsTouchingSystem>();
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 2);
}
