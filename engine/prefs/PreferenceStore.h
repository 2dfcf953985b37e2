#pragma once
#include "engine/core/EngineSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Integers, floats and strings by key, in one SQLite file (prefs.sqlite) in the data directory.
/// A write counts as committed when its call returns: it is in the write-ahead log, which a killed
/// process does not lose; the disk is synced when the store opens and closes, not per write. A file
/// that is not a readable store is reported, renamed aside with a timestamp and replaced by an empty
/// store; a file another process holds locked, or that cannot be written, is never moved. One store
/// per world.
class PreferenceStore : public EngineSystem {
  public:
    static constexpr const char* k_FileName = "prefs.sqlite";
    /// Write-ahead log frames (about 4 KiB each) after which a write checkpoints the log into the
    /// file, so that a very long run does not grow it without bound (some 30 races of knock-outs).
    static constexpr int k_MaxLogFrames = 4000;

    /// A store that lives in memory only (tests; or when the data directory cannot be used).
    PreferenceStore();
    /// Opens or creates `dataDir`/prefs.sqlite, making the directory when needed.
    explicit PreferenceStore(const std::string& dataDir);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The store of the current world; an in-memory one is added on first use. Null without a world.
    static PreferenceStore* Current();
    /// $XDG_DATA_HOME/boomrush, else ~/.local/share/boomrush.
    static std::string DefaultDataDir();

    /// Empty for an in-memory store.
    const std::string& filePath() const { return m_FilePath; }
    /// Where a corrupt file was moved when this store was opened; empty when none was.
    const std::string& setAsidePath() const { return m_SetAside; }
    /// Writes (and deletions) of this run that the file will not have: failed ones, and every one
    /// made while the store could only be kept in memory. The first failure is reported once.
    int lostWrites() const { return m_LostWrites; }

    /// The stored value, or nothing when the key is absent. A row that cannot be read as the asked
    /// type (another type, text in an integer row, a type this store never writes) also gives nothing,
    /// and a number beyond the asked type's range gives the nearest value it can hold. Either is an
    /// error line naming the file, the key, what the row holds and what was asked, once for as long
    /// as the key holds that row (a value read every frame, or as two types, says so once).
    std::optional<int> GetInt(const std::string& key) const;
    std::optional<float> GetFloat(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    /// The type a key is stored under ("int", "float", "string", or whatever the file holds); nothing
    /// when absent. Reading it reports nothing.
    std::optional<std::string> TypeOf(const std::string& key) const;
    /// False when the write did not reach the file (reported once per run, then counted).
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    /// No key at all is stored (false when the store cannot be read).
    bool IsEmpty() const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    /// Runs `changes` (this store's reads and writes) as one transaction that holds the file's write lock
    /// from its start: a kill at any moment leaves all of its writes or none, and no other process writes
    /// between its reads and its writes, so a value read in it and written back loses nothing another copy
    /// stored meanwhile. False when it did not reach the file: every write in it then counts as lost (the
    /// first failure of the run is reported). Inside another transaction it is part of that one.
    bool Transact(const std::function<void()>& changes);
    /// Another copy of the game had this file open when this store opened it (said once, at open).
    bool sharedWithAnotherCopy() const { return m_Shared; }

  private:
    struct Db;
    /// What opening a file found.
    enum class Outcome { Ok, Corrupt, Busy, Unusable };
    Outcome Open(const std::string& path, bool readOnly, std::string& why);
    /// Opens the file, or sets it aside, or goes on from a copy of it in memory.
    void OpenFile(const std::string& path, bool existed, const bool hadJournals[2]);
    /// Marks the file as used by this copy of the game, and notices another copy that uses it.
    void MarkInUse(const std::string& path);
    void OpenInMemory();
    /// Another process holds the file, or it cannot be written: its values (when they can be read) are
    /// copied into memory, where this run's changes are kept (and read back) until it ends.
    void UseCopyOf(const std::string& path, const std::string& why, bool inUse = true);
    /// Our table's rows from `source` into the open store; false when it has no such table or cannot be read.
    bool CopyRows(sqlite3& source);
    /// Removes the log files that a look at `path` made and that did not exist before (`had`): made with the
    /// file's own mode, a read-only one would keep a later writable run from writing.
    static void RemoveMadeJournals(const std::string& path, const bool had[2]);
    /// A write-ahead log with committed changes after a damaged frame (SQLite would drop them without a
    /// word): one line, and a copy of the file and its log set aside before SQLite recovers what it can.
    void CheckLog(const std::string& path);
    void SetAside(const std::string& path, const std::string& why);
    /// Stores a value of `type`; `bindValue` binds it as parameter 3 of the statement.
    bool Upsert(const std::string& key, const char* type, const std::function<int(sqlite3_stmt*)>& bindValue);
    /// Looks a key up; calls `take` with the row's type and the statement positioned on its value.
    bool Lookup(const std::string& key, const std::function<void(const std::string&, sqlite3_stmt*)>& take) const;
    /// A row that does not read as asked: `problem` follows what the row holds on the error line.
    void ReportRow(const std::string& key, const std::string& type, sqlite3_stmt* s, const std::string& problem) const;
    /// "Preference store" and the file, as every line of this store begins.
    std::string Where() const;
    /// Counts a write's outcome; the first failure of the run goes to the error log.
    bool Wrote(bool ok, const std::string& what);
    void Fail(const std::string& what) const;

    std::unique_ptr<Db> m_Db;
    std::string m_FilePath;
    std::string m_SetAside;
    /// The file a store kept in memory was copied from (another process held it).
    std::string m_CopiedFrom;
    /// The run's values live in memory only, though a file was asked for.
    bool m_MemoryOnly = false;
    int m_LostWrites = 0;
    mutable bool m_Reported = false;
    bool m_Shared = false;
    /// The descriptor that holds this copy's mark on the file (-1 when none).
    int m_CopyLock = -1;
    /// The open transaction of Transact: how many writes it holds, and whether one of them failed.
    struct Transaction {
        bool open = false;
        bool failed = false;
        int writes = 0;
    } m_Transaction;
    /// What each key's unreadable row held when it was last reported.
    mutable std::map<std::string, std::string> m_ReportedRows;
};

} // namespace engine
