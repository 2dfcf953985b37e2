#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/SafeText.h"
#include "engine/core/World.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {

namespace {
constexpr const char* k_Schema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* k_Upsert = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* k_Select = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* k_Delete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* k_Journals[] = {"-journal", "-wal", "-shm"};
/// The byte every copy of the game locks (shared) while it uses the file: far past SQLite's lock bytes.
constexpr off_t k_CopyLockByte = 0x40000000 + 0x10000;
/// How long opening waits for another process to let go of the file.
constexpr int k_OpenWaitMs = 1000;
/// How long a write waits for another process's write; a frame should not stall longer.
constexpr int k_WriteWaitMs = 100;
/// Enough of a stored text to recognise it on an error line.
constexpr size_t k_MaxQuoted = 60;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

namespace fs = std::filesystem;

bool HasSqliteHeader(const std::string& path) {
    static const char k_Magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(head, sizeof head) && std::equal(head, head + 16, k_Magic);
}

/// True when another process holds an SQLite lock on the file (its locks are POSIX record locks;
/// this process's own never show here).
bool LockedElsewhere(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    // Up to the byte each copy of the game marks: that mark says the file is used, not written.
    probe.l_len = k_CopyLockByte;
    bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

/// The shortest text that reads back as the same number.
template <class T> std::string Shortest(T number) { return NumberText::Shortest(number); }

/// What a row holds, for an error line: its type and its value as SQLite keeps it.
std::string Row(const std::string& type, sqlite3_stmt* s) {
    std::string value;
    switch (sqlite3_column_type(s, 1)) {
    case SQLITE_INTEGER:
        value = "integer " + std::to_string(sqlite3_column_int64(s, 1));
        break;
    case SQLITE_FLOAT:
        value = "real " + Shortest(sqlite3_column_double(s, 1));
        break;
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        std::string_view all(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        value = "text '" + SafeText::OneLine(all.substr(0, k_MaxQuoted)) + (all.size() > k_MaxQuoted ? "...'" : "'");
        break;
    }
    case SQLITE_BLOB:
        value = "a blob of " + std::to_string(sqlite3_column_bytes(s, 1)) + " bytes";
        break;
    default:
        value = "no value";
    }
    return "type '" + SafeText::OneLine(type) + "' with " + value;
}

/// Where the log of the next pass over the frames begins: what a check of the write-ahead log found.
struct LogDamage {
    bool lost = false;
    /// The first frame (from 1) that does not read; 0 for the log's own header.
    long firstBad = -1;
    long frames = 0;
};

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

/// SQLite's running checksum of a log: pairs of 32-bit words in the byte order the log's magic names.
void Checksum(bool big, const unsigned char* data, size_t n, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        const unsigned char* w = data + i;
        uint32_t a =
            big ? BigEndian(w) : uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
        const unsigned char* x = w + 4;
        uint32_t b =
            big ? BigEndian(x) : uint32_t(x[0]) | uint32_t(x[1]) << 8 | uint32_t(x[2]) << 16 | uint32_t(x[3]) << 24;
        s0 += a + s1;
        s1 += b + s0;
    }
}

/// SQLite reads a log up to its first frame whose checksum or salts do not match, and drops the rest. After
/// a kill only the last transaction can be torn; a frame that reads again (checked from the stored checksum
/// before it) and ends a transaction after one that does not means committed changes would be dropped.
LogDamage CheckWriteAheadLog(const std::string& log) {
    LogDamage d;
    std::ifstream in(log, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr size_t k_Header = 32, k_FrameHeader = 24;
    if (bytes.size() < k_Header) return d;
    const uint32_t magic = BigEndian(b);
    uint32_t pageSize = BigEndian(b + 8);
    if (pageSize == 1) pageSize = 65536;
    const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if (!pageSizeOk) {
        // No frame can be walked; a header is written whole before any frame, so frames behind a header that
        // does not read were damaged, not torn.
        d.lost = bytes.size() >= k_Header + k_FrameHeader + 512;
        d.firstBad = 0;
        return d;
    }
    const bool big = (magic & 1) != 0;
    uint32_t s0 = 0, s1 = 0;
    Checksum(big, b, 24, s0, s1);
    const bool headerOk =
        (magic == 0x377f0682 || magic == 0x377f0683) && s0 == BigEndian(b + 24) && s1 == BigEndian(b + 28);
    if (!headerOk) d.firstBad = 0;
    uint32_t prev0 = BigEndian(b + 24), prev1 = BigEndian(b + 28);
    const size_t frameSize = k_FrameHeader + pageSize;
    d.frames = static_cast<long>((bytes.size() - k_Header) / frameSize);
    for (long i = 0; i < d.frames; ++i) {
        const unsigned char* f = b + k_Header + static_cast<size_t>(i) * frameSize;
        uint32_t c0 = prev0, c1 = prev1;
        Checksum(big, f, 8, c0, c1);
        Checksum(big, f + k_FrameHeader, pageSize, c0, c1);
        const bool ok = BigEndian(f + 8) == BigEndian(b + 16) && BigEndian(f + 12) == BigEndian(b + 20) &&
                        c0 == BigEndian(f + 16) && c1 == BigEndian(f + 20);
        if (!ok && d.firstBad < 0) d.firstBad = i + 1;
        if (ok && d.firstBad >= 0 && BigEndian(f + 4) != 0) d.lost = true;
        prev0 = BigEndian(f + 16);
        prev1 = BigEndian(f + 20);
    }
    return d;
}

/// `path` as an SQLite URI that opens it without locks or its log (a file system that can only be read).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

/// A log past this many frames is folded into the file by the write that passes it.
int OnLogCommit(void*, sqlite3* db, const char* name, int frames) {
    if (frames >= PreferenceStore::k_MaxLogFrames)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}
} // namespace

struct PreferenceStore::Db {
    sqlite3* handle = nullptr;
    Statement upsert, select, remove;
    ~Db() {
        upsert.reset();
        select.reset();
        remove.reset();
        // Closing the last connection folds the log into the file and syncs it.
        if (handle) sqlite3_close(handle);
    }
    Statement Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) return nullptr;
        return Statement(s);
    }
    int Code() const { return handle ? sqlite3_errcode(handle) & 0xff : SQLITE_CANTOPEN; }
};

PreferenceStore::PreferenceStore() { OpenInMemory(); }

PreferenceStore::PreferenceStore(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::string path = (fs::path(dataDir) / k_FileName).string();
    bool existed = fs::exists(path, ec);
    const bool hadJournals[2] = {fs::exists(path + "-wal", ec), fs::exists(path + "-shm", ec)};
    std::string why;
    if (existed) {
        // An index left by a run that could only read the file, with that file's read-only mode, would
        // refuse every write of this one; when nobody holds it, SQLite builds it again from the log.
        if (fs::exists(path + "-shm", ec) && ::access((path + "-shm").c_str(), W_OK) != 0 &&
            ::access(path.c_str(), W_OK) == 0 && ::access(dataDir.c_str(), W_OK) == 0 &&
            !LockedElsewhere(path + "-shm"))
            fs::remove(path + "-shm", ec);
        if (hadJournals[0] && !LockedElsewhere(path) && !LockedElsewhere(path + "-shm")) CheckLog(path);
    }
    OpenFile(path, existed, hadJournals);
    MarkInUse(path);
}

void PreferenceStore::MarkInUse(const std::string& path) {
#ifdef F_OFD_SETLK
    if (m_FilePath.empty() && m_CopiedFrom.empty()) return;
    // Every copy of the game holds a shared lock on one byte far past SQLite's own lock bytes; a lock of an
    // open file description is not dropped when another descriptor of the file is closed. Taken before the
    // look, so two copies that start together still see each other.
    m_CopyLock = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_CopyLock < 0) return;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = k_CopyLockByte;
    lock.l_len = 1;
    if (::fcntl(m_CopyLock, F_OFD_SETLK, &lock) != 0) return;
    struct flock probe = lock;
    probe.l_type = F_WRLCK;
    probe.l_pid = 0;
    if (::fcntl(m_CopyLock, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        // Both copies write each change as a change (Transact), so neither loses the other's; said once.
        m_Shared = true;
        Log::Warning("Preference store: " + path +
                     " is also used by another copy of the game; both keep their changes");
    }
#else
    (void)path;
#endif
}

void PreferenceStore::OpenFile(const std::string& path, bool existed, const bool hadJournals[2]) {
    std::error_code ec;
    std::string why;
    // Checked before SQLite sees the file: opening it would treat a journal lying next to a foreign
    // file as its own and delete it, and that journal is part of what is set aside. A file another
    // process holds is somebody's live store (perhaps still being written), whatever it looks like.
    if (fs::file_size(path, ec) > 0 && !ec && !HasSqliteHeader(path)) {
        if (LockedElsewhere(path)) {
            UseCopyOf(path, "not an SQLite file yet");
            return;
        }
        SetAside(path, "not an SQLite file");
    }
    switch (Open(path, false, why)) {
    case Outcome::Ok:
        return;
    case Outcome::Busy:
        UseCopyOf(path, why);
        return;
    case Outcome::Corrupt:
        if (LockedElsewhere(path)) {
            UseCopyOf(path, why);
            return;
        }
        SetAside(path, why);
        if (Open(path, false, why) == Outcome::Ok) return;
        break;
    case Outcome::Unusable:
        // A file that cannot be written may still be read: the run goes on from a copy of its values,
        // so what it changes reads back as changed until it ends (the file itself is left as it is).
        if (existed) {
            UseCopyOf(path, why, false);
            RemoveMadeJournals(path, hadJournals);
            return;
        }
        // What this attempt created (an empty file on a full disk) is no store: nothing is set aside.
        if (!existed)
            for (const std::string& p : {path, path + "-journal", path + "-wal", path + "-shm"})
                if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0) fs::remove(p, ec);
        break;
    }
    RemoveMadeJournals(path, hadJournals);
    Log::Error("Preference store: cannot use " + path + " (" + why + "); values are kept in memory for this run only");
    m_Reported = true;
    OpenInMemory();
    m_MemoryOnly = true;
}

PreferenceStore::~PreferenceStore() {
    m_Db.reset();
    if (m_CopyLock >= 0) ::close(m_CopyLock);
}

void PreferenceStore::OpenInMemory() {
    std::string why;
    m_FilePath.clear();
    Open(":memory:", false, why);
}

PreferenceStore::Outcome PreferenceStore::Open(const std::string& path, bool readOnly, std::string& why) {
    auto db = std::make_unique<Db>();
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, flags, nullptr);
    // What a failed step means: a busy file is retried, then used from memory; a file SQLite calls
    // no database (or a table that is not ours) is set aside; anything else is left where it is.
    auto fail = [&](const std::string& what, int code) {
        why = what + ": " + (db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc));
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Outcome::Busy;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR) return Outcome::Corrupt;
        return Outcome::Unusable;
    };
    if (rc != SQLITE_OK) return fail("cannot open", rc & 0xff);
    sqlite3_extended_result_codes(db->handle, 0);
    sqlite3_busy_timeout(db->handle, k_OpenWaitMs);
    auto exec = [&](const char* sql) { return sqlite3_exec(db->handle, sql, nullptr, nullptr, nullptr) & 0xff; };
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db->handle, "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK)
            return fail("not a database", db->Code());
        Statement check(raw);
        if (int step = sqlite3_step(check.get()); step != SQLITE_ROW)
            return fail("integrity check failed", step & 0xff);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok") {
            why = std::string("integrity check: ") + (text ? reinterpret_cast<const char*>(text) : "no answer");
            return Outcome::Corrupt;
        }
    }
    // A file SQLite may only read (its header asks for a newer writer) opens without an error, and every
    // write to it would fail later; the integrity check above has read that header.
    if (!readOnly && path != ":memory:" && sqlite3_db_readonly(db->handle, "main") == 1) {
        why = "SQLite may only read it";
        return Outcome::Unusable;
    }
    if (!readOnly)
        if (int c = exec(k_Schema); c != SQLITE_OK) return fail("cannot create the table", c);
    // A table of the same name with other columns is somebody else's file (and is set aside as it is). The
    // reason is taken at the statement that fails: a later one that succeeds clears SQLite's error code.
    for (auto [statement, sql] : {std::pair{&db->upsert, k_Upsert}, {&db->select, k_Select}, {&db->remove, k_Delete}}) {
        *statement = db->Prepare(sql);
        if (!*statement) {
            why = std::string("not a preference store: ") + sqlite3_errmsg(db->handle);
            return Outcome::Corrupt;
        }
    }
    if (!readOnly && path != ":memory:") {
        // A write is committed once it is in the log; the disk is synced when the log is folded
        // into the file (here, on close, and past k_MaxLogFrames), never per write.
        if (int c = exec("PRAGMA journal_mode = WAL"); c != SQLITE_OK) return fail("cannot use a write-ahead log", c);
        if (int c = exec("PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0"); c != SQLITE_OK)
            return fail("cannot configure", c);
        // Whatever an earlier run left in the log goes into the file now, before any race.
        sqlite3_wal_checkpoint_v2(db->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_wal_hook(db->handle, OnLogCommit, nullptr);
    }
    sqlite3_busy_timeout(db->handle, k_WriteWaitMs);
    m_Db = std::move(db);
    if (path != ":memory:") m_FilePath = path;
    return Outcome::Ok;
}

bool PreferenceStore::CopyRows(sqlite3& source) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(&source, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) return false;
    Statement rows(raw);
    sqlite3_stmt* insert = m_Db->upsert.get();
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(insert, column + 1, sqlite3_column_value(rows.get(), column));
        // A row our table could not hold (a null where it needs a value) is left out; the others still count.
        (void)sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    return rc == SQLITE_DONE;
}

void PreferenceStore::UseCopyOf(const std::string& path, const std::string& why, bool inUse) {
    OpenInMemory();
    m_MemoryOnly = true;
    m_Reported = true;
    // A reader can usually still see the values while another process writes. The rows are copied, not
    // the file's pages: a copy of the pages would keep whatever made the file unwritable (a newer format's
    // write version in its header) and refuse this run's changes too.
    bool copied = false;
    auto copy = [&](const std::string& name, int flags) {
        sqlite3* source = nullptr;
        if (sqlite3_open_v2(name.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(source, k_OpenWaitMs);
            copied = CopyRows(*source);
        }
        sqlite3_close(source);
    };
    copy(path, 0);
    // A file system that can only be read (or is full) cannot hold the index a log needs, even to read; a
    // file nobody writes can be read without one. (Its log, left by a kill, is then not read.)
    if (!copied && !inUse) {
        OpenInMemory();
        copy(ImmutableUri(path), SQLITE_OPEN_URI);
    }
    m_CopiedFrom = path;
    // A file without a table of ours (or read only in part) gives no values: the run starts from an empty store.
    if (!copied) OpenInMemory();
    Log::Error("Preference store: " + path + (inUse ? " is in use by another process (" : " cannot be written (") +
               why + ")" +
               (copied ? "; its values are used and this run's changes are kept in memory only"
                       : "; it cannot be read, so this run starts from defaults kept in memory only") +
               " (the file is left as it is)");
}

void PreferenceStore::RemoveMadeJournals(const std::string& path, const bool had[2]) {
    std::error_code ec;
    const char* suffixes[2] = {"-wal", "-shm"};
    for (int i = 0; i < 2; ++i)
        if (!had[i] && fs::is_regular_file(path + suffixes[i], ec) && !LockedElsewhere(path + suffixes[i]) &&
            fs::file_size(path + suffixes[i], ec) <= 32 * 1024)
            fs::remove(path + suffixes[i], ec);
}

void PreferenceStore::CheckLog(const std::string& path) {
    LogDamage d = CheckWriteAheadLog(path + "-wal");
    if (!d.lost) return;
    std::error_code ec;
    std::string aside = path + ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    // Copies: SQLite still recovers from the originals what comes before the damage.
    bool kept = fs::copy_file(path, aside, ec) && fs::copy_file(path + "-wal", aside + "-wal", ec);
    const std::string at = d.firstBad == 0
                               ? "in its header"
                               : "at frame " + std::to_string(d.firstBad) + " of " + std::to_string(d.frames);
    Log::Error(
        "Preference store: " + path + ": the write-ahead log is damaged " + at +
        ", so the changes stored after that are lost; " +
        (kept ? "a copy of the file and its log is kept as " + aside : "no copy could be kept (" + ec.message() + ")"));
}

void PreferenceStore::SetAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    std::string aside = path + ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Preference store: " + path + " is not a readable store (" + why +
                   ") and cannot be moved aside: " + ec.message());
        return;
    }
    // A journal left next to the unreadable file belongs to it, not to the new store; one that
    // another process holds is that process's own and stays.
    for (const char* suffix : k_Journals) {
        std::error_code e2;
        if (fs::exists(path + suffix, e2) && !LockedElsewhere(path + suffix))
            fs::rename(path + suffix, aside + suffix, e2);
    }
    m_SetAside = aside;
    Log::Error("Preference store: " + path + " is not a readable store (" + why + "); moved to " + aside +
               " and replaced by an empty store");
}

std::string PreferenceStore::Where() const {
    const std::string& file = m_FilePath.empty() ? m_CopiedFrom : m_FilePath;
    return "Preference store" + (file.empty() ? std::string() : " " + file);
}

void PreferenceStore::Fail(const std::string& what) const {
    if (m_Reported) return;
    m_Reported = true;
    Log::Error(Where() + ": " + what + ": " + (m_Db && m_Db->handle ? sqlite3_errmsg(m_Db->handle) : "not open") +
               "; further failures of this run are only counted");
}

bool PreferenceStore::Wrote(bool ok, const std::string& what) {
    if (!ok) Fail(what);
    // Counted when the transaction ends: its writes reach the file together or not at all.
    if (m_Transaction.open) {
        ++m_Transaction.writes;
        m_Transaction.failed = m_Transaction.failed || !ok;
        return ok;
    }
    if (!ok || m_MemoryOnly) ++m_LostWrites;
    return ok && !m_MemoryOnly;
}

PreferenceStore* PreferenceStore::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* s = w->GetSystem<PreferenceStore>()) return s;
    return &w->AddSystem<PreferenceStore>();
}

std::string PreferenceStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return (fs::path(xdg) / "boomrush").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "boomrush").string();
}

bool PreferenceStore::Upsert(const std::string& key, const char* type,
                             const std::function<int(sqlite3_stmt*)>& bindValue) {
    if (!m_Db || (m_Transaction.open && m_Transaction.failed)) return Wrote(false, "storing '" + key + "' failed");
    sqlite3_stmt* s = m_Db->upsert.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC);
    bindValue(s);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return Wrote(rc == SQLITE_DONE, "storing '" + key + "' failed");
}

bool PreferenceStore::Lookup(const std::string& key,
                             const std::function<void(const std::string&, sqlite3_stmt*)>& take) const {
    if (!m_Db) return false;
    sqlite3_stmt* s = m_Db->select.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    bool found = rc == SQLITE_ROW;
    if (found) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        take(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string(), s);
    } else if (rc != SQLITE_DONE) {
        Fail("reading '" + key + "' failed");
    }
    sqlite3_reset(s);
    return found;
}

void PreferenceStore::ReportRow(const std::string& key, const std::string& type, sqlite3_stmt* s,
                                const std::string& problem) const {
    // Once per row, whichever type it is asked as and however often.
    std::string row = Row(type, s);
    std::string& last = m_ReportedRows[key];
    if (row == last) return;
    last = row;
    Log::Error(Where() + ": '" + SafeText::OneLine(key) + "' holds " + row + ", " + problem);
}

std::optional<int> PreferenceStore::GetInt(const std::string& key) const {
    std::optional<int> v;
    Lookup(key, [&](const std::string& type, sqlite3_stmt* s) {
        if (type != "int" || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
            return ReportRow(key, type, s, "which cannot be read as an integer; read as absent");
        sqlite3_int64 i = sqlite3_column_int64(s, 1);
        // A bank beyond 32 bits stays the largest bank rather than falling to nothing.
        v = static_cast<int>(std::clamp<sqlite3_int64>(i, INT32_MIN, INT32_MAX));
        if (*v != i) ReportRow(key, type, s, "beyond the 32 bits of an integer; read as " + std::to_string(*v));
    });
    return v;
}

std::optional<float> PreferenceStore::GetFloat(const std::string& key) const {
    std::optional<float> v;
    Lookup(key, [&](const std::string& type, sqlite3_stmt* s) {
        int column = sqlite3_column_type(s, 1);
        if (type != "float" || (column != SQLITE_FLOAT && column != SQLITE_INTEGER))
            return ReportRow(key, type, s, "which cannot be read as a float; read as absent");
        double d = sqlite3_column_double(s, 1);
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
            v = d > 0 ? FLT_MAX : -FLT_MAX;
            return ReportRow(key, type, s, "beyond the range of a float; read as " + Shortest(*v));
        }
        v = static_cast<float>(d);
    });
    return v;
}

std::optional<std::string> PreferenceStore::GetString(const std::string& key) const {
    std::optional<std::string> v;
    Lookup(key, [&](const std::string& type, sqlite3_stmt* s) {
        if (type != "string" || sqlite3_column_type(s, 1) != SQLITE_TEXT)
            return ReportRow(key, type, s, "which cannot be read as a string; read as absent");
        const unsigned char* text = sqlite3_column_text(s, 1);
        v = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return v;
}

std::optional<std::string> PreferenceStore::TypeOf(const std::string& key) const {
    std::optional<std::string> stored;
    Lookup(key, [&](const std::string& type, sqlite3_stmt*) { stored = type; });
    return stored;
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
    return Upsert(key, "int", [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    return Upsert(key, "float", [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Upsert(key, "string", [&value](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return Lookup(key, [](const std::string&, sqlite3_stmt*) {});
}

bool PreferenceStore::IsEmpty() const {
    if (!m_Db) return false;
    int rows = 0;
    auto count = [](void* n, int, char**, char**) {
        ++*static_cast<int*>(n);
        return 0;
    };
    if (sqlite3_exec(m_Db->handle, "SELECT 1 FROM prefs LIMIT 1", count, &rows, nullptr) != SQLITE_OK) {
        Fail("reading whether anything is stored failed");
        return false;
    }
    return rows == 0;
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!m_Db || (m_Transaction.open && m_Transaction.failed)) return Wrote(false, "deleting '" + key + "' failed");
    sqlite3_stmt* s = m_Db->remove.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return Wrote(rc == SQLITE_DONE, "deleting '" + key + "' failed");
}

bool PreferenceStore::Transact(const std::function<void()>& changes) {
    if (m_Transaction.open) {
        changes();
        return !m_Transaction.failed && !m_MemoryOnly;
    }
    // Immediate: the write lock is taken before the first read, so a value read here is still the stored
    // one when it is written back (another copy waits, up to k_WriteWaitMs, or this one fails as a whole).
    // Only when another copy holds the lock does this wait; a change lost to a busy machine costs more
    // than a frame held up to k_OpenWaitMs in that rare case.
    if (m_Db) sqlite3_busy_timeout(m_Db->handle, k_OpenWaitMs);
    bool began = m_Db && sqlite3_exec(m_Db->handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (m_Db) sqlite3_busy_timeout(m_Db->handle, k_WriteWaitMs);
    if (!began) Fail("starting a transaction failed");
    m_Transaction = {true, !began, 0};
    changes();
    bool ok =
        began && !m_Transaction.failed && sqlite3_exec(m_Db->handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (began && !ok) {
        Fail("a transaction failed");
        if (!sqlite3_get_autocommit(m_Db->handle)) sqlite3_exec(m_Db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const int writes = m_Transaction.writes;
    m_Transaction = {};
    if (!ok || m_MemoryOnly) m_LostWrites += writes;
    return ok && !m_MemoryOnly;
}

bool PreferenceStore::DeleteAll() {
    bool ok = m_Db && sqlite3_exec(m_Db->handle, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    return Wrote(ok, "deleting every key failed");
}

} // namespace engine
