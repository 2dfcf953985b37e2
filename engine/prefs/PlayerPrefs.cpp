/*
 * Forwards each call to the current world's preference store, looked up afresh every time, so no
 * pointer is kept across a change of world. Without a world the lookup logs an error naming the
 * call; reads then give the caller's default, HasKey gives false, and writes and deletions do
 * nothing.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {
PreferenceStore* Store(const char* what) {
    // The first use in a world may add an in-memory store, even when that use is a read.
    PreferenceStore* s = PreferenceStore::Current();
    if (!s) Log::Error(std::string("PlayerPrefs.") + what + ": there is no world, so no preference store");
    return s;
}
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    PreferenceStore* s = Store("GetInt");
    return s ? s->GetInt(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (PreferenceStore* s = Store("SetInt")) s->SetInt(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    PreferenceStore* s = Store("GetFloat");
    return s ? s->GetFloat(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (PreferenceStore* s = Store("SetFloat")) s->SetFloat(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    PreferenceStore* s = Store("GetString");
    return s ? s->GetString(key).value_or(defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (PreferenceStore* s = Store("SetString")) s->SetString(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PreferenceStore* s = Store("HasKey");
    // A row of any type counts, so GetInt can still return its default for a key stored as a
    // float.
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (PreferenceStore* s = Store("DeleteKey")) s->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (PreferenceStore* s = Store("DeleteAll")) s->DeleteAll();
}

} // namespace engine
