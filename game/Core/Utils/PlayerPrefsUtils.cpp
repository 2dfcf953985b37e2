/*
 * Moves raw text between callers and the preference store, and words the error lines for records
 * that do not read back whole. Reading and writing return whether they worked, so the caller
 * decides what follows. The report functions only log; they change nothing that is stored.
 */
#include "game/Core/Utils/PlayerPrefsUtils.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace RizevOderer::Core {

namespace {
// Enough to recognise a value in the log; a huge stored text should not flood it.
constexpr size_t k_MaxQuoted = 200;

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    // The separator is left out while the result is still empty, so "a" and "b" give "a; b" and an
    // empty list gives an empty text.
    for (const std::string& p : problems)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}
} // namespace

bool PlayerPrefsUtils::StoredText(const std::string& key, std::string& text) {
    // A row that is no text (a number, say) is reported by the store and reads as absent.
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    // A missing store reads like a missing key, without the error line that StoreText writes.
    std::optional<std::string> stored = store ? store->GetString(key) : std::nullopt;
    // The caller's text stays untouched when nothing is stored, so a default placed there
    // beforehand survives.
    if (stored) text = *stored;
    return stored.has_value();
}

bool PlayerPrefsUtils::StoreText(const std::string& key, const std::string& text) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) {
        engine::Log::Error("preference '" + key + "' not stored: there is no preference store");
        return false;
    }
    return store->SetString(key, text);
}

void PlayerPrefsUtils::Clear(const std::string& key) { engine::PlayerPrefs::DeleteKey(key); }

void PlayerPrefsUtils::ReportUnreadable(const std::string& key, const std::string& text,
                                        const std::vector<std::string>& problems) {
    // A text of 250 bytes is cut to its first 200 plus three dots; one of exactly 200 is quoted
    // whole.
    std::string quoted = text.size() > k_MaxQuoted ? text.substr(0, k_MaxQuoted) + "..." : text;
    engine::Log::Error("preference '" + key + "' holds '" + quoted + "', which is not a whole record (" +
                       Joined(problems) + "); those members take their defaults");
}

void PlayerPrefsUtils::ReportRefused(const std::string& key, const std::vector<std::string>& problems) {
    engine::Log::Error("preference '" + key + "' kept as stored: the new record would not read back whole (" +
                       Joined(problems) + ")");
}

} // namespace RizevOderer::Core
