// libFuzzer target: arbitrary bytes as the store's file, then every read and write of the store's
// API on it. Build and run with fuzz/run.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path s_Dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "boomrush-prefs-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) __builtin_trap();
        return fs::path(tmpl);
    }();
    return s_Dir;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

/// Every call of the API on one store; a write is read back whether or not it reached the file.
void UseStore(engine::PreferenceStore& store) {
    const char* keys[] = {"Level", "Destroyed", "PlayerName", "Music", "Xp", ""};
    for (const char* k : keys) {
        (void)store.GetInt(k);
        (void)store.GetFloat(k);
        (void)store.GetString(k);
        (void)store.HasKey(k);
    }
    store.SetInt("Level", 121);
    Check(store.GetInt("Level") == 121);
    store.SetFloat("Xp", 0.25f);
    Check(store.GetFloat("Xp") == 0.25f);
    store.SetString("PlayerName", std::string("A\0\xff", 3));
    Check(store.GetString("PlayerName") == std::string("A\0\xff", 3));
    Check(!store.GetInt("PlayerName").has_value());
    store.DeleteKey("Xp");
    Check(!store.HasKey("Xp"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    std::error_code ec;
    for (auto& e : fs::directory_iterator(Dir(), ec))
        fs::remove_all(e.path(), ec);
    std::ofstream(Dir() / engine::PreferenceStore::k_FileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bool persisted = false;
    {
        engine::PreferenceStore store(Dir().string());
        UseStore(store);
        persisted = !store.filePath().empty() && store.lostWrites() == 0;
    }
    // What reached the file is there when it opens again, and nothing was lost on the way.
    engine::PreferenceStore again(Dir().string());
    if (persisted) {
        Check(again.GetInt("Level") == 121);
        Check(again.GetString("PlayerName") == std::string("A\0\xff", 3));
        Check(!again.HasKey("Xp"));
        Check(again.setAsidePath().empty());
    }
    again.DeleteAll();
    Check(!again.HasKey("Level"));
    return 0;
}
