#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
constexpr const char* k_Schema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* k_Upsert = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* k_Select = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* k_Delete = "DELETE FROM prefs WHERE key = ?1";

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

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
} // namespace

struct PreferenceStore::Db {
    sqlite3* handle = nullptr;
    Statement upsert, select, remove;
    ~Db() {
        upsert.reset();
        select.reset();
        remove.reset();
        if (handle) sqlite3_close(handle);
    }
    Statement Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) return nullptr;
        return Statement(s);
    }
};

PreferenceStore::PreferenceStore() { OpenInMemory(); }

PreferenceStore::PreferenceStore(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string path = (std::filesystem::path(dataDir) / k_FileName).string();
    std::string why;
    // Checked before SQLite sees the file: opening it would treat a journal lying next to a foreign
    // file as its own and delete it, and that journal is part of what is set aside.
    if (fs::file_size(path, ec) > 0 && !ec && !HasSqliteHeader(path)) {
        SetAside(path, "not an SQLite file");
        if (Open(path, why)) return;
    } else if (Open(path, why)) {
        return;
    }
    if (std::filesystem::exists(path, ec)) {
        SetAside(path, why);
        if (Open(path, why)) return;
    }
    Log::Error("Preference store: cannot use " + path + " (" + why + "); values are kept in memory for this run only");
    OpenInMemory();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::OpenInMemory() {
    std::string why;
    m_FilePath.clear();
    Open(":memory:", why);
}

bool PreferenceStore::Open(const std::string& path, std::string& why) {
    auto db = std::make_unique<Db>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, flags, nullptr);
    auto fail = [&](const std::string& what) {
        why = what + ": " + (db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc));
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open");
    sqlite3_busy_timeout(db->handle, 2000);
    // Durable writes: the default rollback journal with a full sync on every commit.
    if (sqlite3_exec(db->handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot configure");
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
            return fail("not a database");
        Statement check(raw);
        if (sqlite3_step(check.get()) != SQLITE_ROW) return fail("integrity check failed");
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok") {
            why = std::string("integrity check: ") + (text ? reinterpret_cast<const char*>(text) : "no answer");
            return false;
        }
    }
    if (sqlite3_exec(db->handle, k_Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot create the table");
    db->upsert = db->Prepare(k_Upsert);
    db->select = db->Prepare(k_Select);
    db->remove = db->Prepare(k_Delete);
    // A table of the same name with other columns is somebody else's file.
    if (!db->upsert || !db->select || !db->remove) return fail("not a preference store");
    m_Db = std::move(db);
    if (path != ":memory:") m_FilePath = path;
    return true;
}

void PreferenceStore::SetAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    std::string aside = path + ".corrupt-" + Timestamp();
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("Preference store: " + path + " is not a readable store (" + why +
                   ") and cannot be moved aside: " + ec.message());
        return;
    }
    // A journal left next to the unreadable file belongs to it, not to the new store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code e2;
        if (std::filesystem::exists(path + suffix, e2)) std::filesystem::rename(path + suffix, aside + suffix, e2);
    }
    m_SetAside = aside;
    Log::Error("Preference store: " + path + " is not a readable store (" + why + "); moved to " + aside +
               " and replaced by an empty store");
}

void PreferenceStore::Fail(const std::string& what) const {
    Log::Error("Preference store" + (m_FilePath.empty() ? std::string() : " " + m_FilePath) + ": " + what + ": " +
               (m_Db && m_Db->handle ? sqlite3_errmsg(m_Db->handle) : "not open"));
}

PreferenceStore* PreferenceStore::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* s = w->GetSystem<PreferenceStore>()) return s;
    return &w->AddSystem<PreferenceStore>();
}

std::string PreferenceStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "boomrush").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "boomrush").string();
}

bool PreferenceStore::Upsert(const std::string& key, const char* type,
                             const std::function<int(sqlite3_stmt*)>& bindValue) {
    if (!m_Db) return false;
    sqlite3_stmt* s = m_Db->upsert.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC);
    bindValue(s);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Fail("storing '" + key + "' failed");
        return false;
    }
    return true;
}

bool PreferenceStore::Lookup(const std::string& key, const char* type,
                             const std::function<void(sqlite3_stmt*)>& take) const {
    if (!m_Db) return false;
    sqlite3_stmt* s = m_Db->select.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    bool found = false;
    if (rc == SQLITE_ROW) {
        found = true;
        const unsigned char* t = sqlite3_column_text(s, 0);
        if (type && t && std::string(reinterpret_cast<const char*>(t)) == type)
            take(s);
        else if (type)
            found = false;
    } else if (rc != SQLITE_DONE) {
        Fail("reading '" + key + "' failed");
    }
    sqlite3_reset(s);
    return found;
}

std::optional<int> PreferenceStore::GetInt(const std::string& key) const {
    std::optional<int> v;
    Lookup(key, "int", [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            sqlite3_int64 i = sqlite3_column_int64(s, 1);
            if (i >= INT32_MIN && i <= INT32_MAX) v = static_cast<int>(i);
        }
    });
    return v;
}

std::optional<float> PreferenceStore::GetFloat(const std::string& key) const {
    std::optional<float> v;
    Lookup(key, "float", [&](sqlite3_stmt* s) {
        int t = sqlite3_column_type(s, 1);
        if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) v = static_cast<float>(sqlite3_column_double(s, 1));
    });
    return v;
}

std::optional<std::string> PreferenceStore::GetString(const std::string& key) const {
    std::optional<std::string> v;
    Lookup(key, "string", [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
        const unsigned char* text = sqlite3_column_text(s, 1);
        v = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return v;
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
    return Lookup(key, nullptr, [](sqlite3_stmt*) {});
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!m_Db) return false;
    sqlite3_stmt* s = m_Db->remove.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Fail("deleting '" + key + "' failed");
        return false;
    }
    return true;
}

bool PreferenceStore::DeleteAll() {
    if (!m_Db) return false;
    if (sqlite3_exec(m_Db->handle, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("deleting every key failed");
        return false;
    }
    return true;
}

} // namespace engine
