#pragma once
#include "engine/prefs/JsonRecord.h"

#include <string>
#include <vector>

namespace RizevOderer::Core {

/// Whole records (public fields listed by `Fields`) kept in the preference store as compact JSON text.
class PlayerPrefsUtils {
  public:
    /// The record stored under `key`, or a default one when the key is absent. A stored value that is not
    /// the record's JSON gives each missing or unreadable member its default, with one error line that
    /// quotes the stored text, so that nothing is replaced silently.
    template <class T> static T Read(const std::string& key) {
        std::string text;
        std::vector<std::string> problems;
        if (!StoredText(key, text)) return T{};
        T record = engine::JsonRecord::ReadEach<T>(text, problems);
        if (!problems.empty()) ReportUnreadable(key, text, problems);
        return record;
    }

    /// Stores the JSON text of `data` under `key`; false when it was not stored. A record that would not
    /// read back whole (a NaN or infinite member is left out of the text) is refused with an error line
    /// and the stored value stays as it was.
    template <class T> static bool Write(const std::string& key, const T& data) {
        std::string text = engine::JsonRecord::Write(data, "preference '" + key + "'");
        std::vector<std::string> problems;
        (void)engine::JsonRecord::ReadEach<T>(text, problems);
        if (!problems.empty()) {
            ReportRefused(key, problems);
            return false;
        }
        return StoreText(key, text);
    }

    static void Clear(const std::string& key);

  private:
    /// False when the key is absent or holds no text (which the store reports).
    static bool StoredText(const std::string& key, std::string& text);
    static bool StoreText(const std::string& key, const std::string& text);
    static void ReportUnreadable(const std::string& key, const std::string& text,
                                 const std::vector<std::string>& problems);
    static void ReportRefused(const std::string& key, const std::vector<std::string>& problems);
};

} // namespace RizevOderer::Core
